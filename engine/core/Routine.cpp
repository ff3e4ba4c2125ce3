/*
 * Decides when a suspended coroutine may go on. Each co_await first records its wait in the
 * promise through resetWait(); step() later asks readyToResume() and resumes the coroutine when
 * the wait is over. A nested routine hangs off its outer one's promise and is stepped through it,
 * so a chain advances from the outermost handle.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::resetWait() {
    frameOfSuspend = time ? time->frameCount() : 0;
    resumeAt = 0.0;
    waitFrame = false;
    condition = nullptr;
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    resetWait();
    // Awaiting 3.5 seconds at time 10.0 sets resumeAt to 13.5.
    resumeAt = (time ? time->timeExact() : 0.0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    resetWait();
    waitFrame = true;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    resetWait();
    condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    resetWait();
    child = nested.release();
    if (child) {
        child.promise().time = time;
        // The nested routine starts at once, like a routine that is started from a behaviour.
        child.resume();
    }
    return {};
}

bool Routine::promise_type::readyToResume() {
    if (child) {
        if (!child.done()) {
            if (!Routine::step(child)) {
                // finished during this step: fall through and resume the outer routine
            } else {
                return false;
            }
        }
        // The error is copied out before destroyChain frees the promise that holds it. It is
        // rethrown to the caller of step(), outside the outer coroutine's body, so that body
        // cannot catch it.
        std::exception_ptr childError = child.promise().error;
        destroyChain(child);
        child = {};
        if (childError) std::rethrow_exception(childError);
        return true;
    }
    // Nothing resumes in the frame it suspended in.
    if (time && time->frameCount() <= frameOfSuspend) return false;
    if (condition) return condition();
    if (waitFrame) return true;
    return !time || time->timeExact() + Time::DueSlack >= resumeAt;
}

bool Routine::step(Handle h) {
    if (h.done()) return false;
    if (!h.promise().readyToResume()) return true;
    h.resume();
    if (h.promise().error) std::rethrow_exception(h.promise().error);
    return !h.done();
}

void Routine::destroyChain(Handle h) {
    if (!h) return;
    // Nested first: the child handle lives in h's promise, which h.destroy() frees.
    if (h.promise().child) destroyChain(h.promise().child);
    h.destroy();
}

} // namespace engine
