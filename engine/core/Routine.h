#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Time;

using RoutineId = std::uint32_t;

/// co_await WaitSeconds{3.5f}: resume in the first frame at least that many seconds later.
struct WaitSeconds {
    float seconds;
};
/// co_await NextFrame{}: resume in the next frame.
struct NextFrame {};
/// co_await WaitUntil{pred}: resume in the first frame in which pred() is true.
struct WaitUntil {
    std::function<bool()> condition;
};
/// Anything with isDone() (a web request, say) can be awaited until it is done.
template <class T>
concept Awaitable = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};

/// A resumable routine: a C++20 coroutine that the engine resumes once per frame at most,
/// when what it waits for has come. Routine is the coroutine's return type; hand it to
/// Behaviour::startRoutine, or co_await it inside another routine to run it to its end.
class Routine {
public:
    struct promise_type {
        const Time* time = nullptr;
        long frameOfSuspend = 0;
        double resumeAt = 0.0;
        bool waitFrame = false;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        template <Awaitable T> std::suspend_always await_transform(const T& request) {
            resetWait();
            condition = [&request] { return request.isDone(); };
            return {};
        }
        /// Runs a nested routine; the outer one resumes once it has ended.
        std::suspend_always await_transform(Routine&& nested);

        void resetWait();
        /// True when what the routine waits for has come (nested routines are stepped here).
        bool readyToResume();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { destroy(); }

    /// Gives up ownership of the coroutine (to the engine's scheduler).
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    /// Resumes the coroutine if it is ready; true while it has not finished. Rethrows its error.
    static bool step(Handle h);
    /// Destroys a coroutine and any nested one it waits on.
    static void destroyChain(Handle h);

private:
    void destroy() {
        if (handle_) destroyChain(std::exchange(handle_, {}));
    }
    Handle handle_;
};

} // namespace engine
