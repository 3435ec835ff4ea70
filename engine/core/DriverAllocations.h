#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

/// A scope whose allocations the leak checker ignores. Only for starting, using and stopping the
/// platform's drivers (SDL video and Mesa's GL): they keep some memory for the life of the process
/// and are unloaded before the leak report, which then cannot even name them. Our own code stays
/// checked. Outside sanitizer builds it does nothing.
class DriverAllocations {
public:
    DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

} // namespace engine
