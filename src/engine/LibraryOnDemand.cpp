/*
 * Tries file names in order with dlopen and keeps the first handle that loads, or else the
 * loader's reason.
 */
#include "engine/LibraryOnDemand.h"

#include <dlfcn.h>

namespace eng {

LibraryOnDemand::LibraryOnDemand(std::initializer_list<const char*> names, const char* onlyName) {
    const std::initializer_list<const char*> only{onlyName};
    for (const char* name : onlyName ? only : names) {
        if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL)) == nullptr) continue;
        openedName_ = name;
        return;
    }
    // After several failures this describes the last name tried.
    const char* reason = dlerror();
    problem_ = reason ? reason : std::string(onlyName ? onlyName : *names.begin()) + " not found";
}

// Some platforms treat a null handle as a process-wide search, hence the test.
void* LibraryOnDemand::Find(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace eng
