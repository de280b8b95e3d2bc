/*
 * Opens the SDL_mixer shared library at run time and fills a table of function pointers from it.
 * The result sits in a function's static, so the attempt is made once and a failure is not
 * retried.
 */
#include "frontend/MixerLibrary.h"

#include <dlfcn.h>

namespace frontend {

namespace {

constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

struct Loading {
    MixerLibrary library;
    bool ok = false;
    std::string problem;
};

template <typename Function>
void bind(void* handle, Function& function, const char* name, std::string& problem)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    // Only the first missing function is reported, though the rest are still looked up.
    if (!function && problem.empty())
        problem = std::string(kLibraryName) + " has no " + name;
}

Loading loadOnce()
{
    Loading loading;
    // Kept loaded for the rest of the run: its functions are called until the program ends.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loading.problem = why ? why : std::string("cannot load ") + kLibraryName;
        return loading;
    }
    MixerLibrary& m = loading.library;
    std::string& p = loading.problem;
#define PILLOWICK_MIXER_BIND(name) bind(handle, m.name, "Mix_" #name, p);
    // Expands to one bind() call for each listed name: OpenAudio is looked up as Mix_OpenAudio. A
    // single missing function makes the whole load fail.
    PILLOWICK_MIXER_FUNCTIONS(PILLOWICK_MIXER_BIND)
#undef PILLOWICK_MIXER_BIND
    loading.ok = p.empty();
    return loading;
}

const Loading& loading()
{
    static const Loading once = loadOnce();
    return once;
}

} // namespace

const MixerLibrary* MixerLibrary::load(std::string* problem)
{
    const Loading& result = loading();
    if (!result.ok && problem)
        *problem = result.problem;
    return result.ok ? &result.library : nullptr;
}

} // namespace frontend
