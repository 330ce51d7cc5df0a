#pragma once
// The one way tests change a process-wide value (the installed registry, UI
// host, symbol directory, active document, switches): ScopedGlobal installs
// the test's value and puts the previous one back when the scope ends, also
// when an ASSERT leaves the test early.
//
//   orva::test::ScopedGlobal host(&orva::platform::SetUiHost, &fakeHost);  // setter returns the previous value
//   orva::test::ScopedGlobal ignore(&IgnoreCommonAppData, &SetIgnoreCommonAppData, true);  // getter and setter
#include <functional>
#include <type_traits>
#include <utility>

namespace orva::test {

class ScopedGlobal {
public:
    /// For a setter that installs a value and returns the one it replaced.
    template <class T, class U>
    ScopedGlobal(T (*install)(T), U&& value) {
        T previous = install(static_cast<T>(std::forward<U>(value)));
        restore_ = [install, previous] { install(previous); };
    }
    /// For a value read and written through a getter and a setter.
    template <class T, class S, class U>
    ScopedGlobal(T (*get)(), S (*set)(T), U&& value) {
        T previous = get();
        set(static_cast<T>(std::forward<U>(value)));
        restore_ = [set, previous] { set(previous); };
    }
    ~ScopedGlobal() { restore_(); }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

private:
    std::function<void()> restore_;
};

}  // namespace orva::test
