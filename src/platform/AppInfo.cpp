/*
 * Hands out the process's single AppInfo by reference, built on first call.
 */
#include "platform/AppInfo.h"

namespace platform {

AppInfo& App() {
    static AppInfo info;
    return info;
}

}  // namespace platform
