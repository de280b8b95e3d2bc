# Warnings on the project's own code (not on system headers). They are errors only where we ask for
# it (`make test`, .ci/run): a user building a release with another compiler version must not be
# stopped by a warning that compiler adds.
option(PILLOWICK_WARNINGS_AS_ERRORS "Treat compiler warnings in the project's own code as errors" OFF)

function(pillowick_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 at -O3 reports a false -Wrestrict overlap inside libstdc++ for `"literal" + std::string`
  # (operator+ inserts the literal at position 0; GCC bugs 105329 and 105651), which we write often.
  # GCC 13 no longer reports it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ${PILLOWICK_WARNINGS_AS_ERRORS})
endfunction()
