# Warnings as errors on the project's own code (not on system headers).
function(pillowick_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
