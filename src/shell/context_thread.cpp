/*
 * Builds the application context on a separate thread with a set stack size and waits for it to
 * end. The caller blocks in pthread_join, so the ThreadWork on its stack outlives the thread. An
 * exception or a null result is reported as Panicked, and a thread that cannot start as
 * CannotStart with the system's error text.
 */
#include "shell/context_thread.h"

#include <cstring>
#include <pthread.h>

namespace hmi::shell {

namespace {

struct ThreadWork {
    std::function<std::unique_ptr<ApplicationContext>()> build;
    std::unique_ptr<ApplicationContext> result;
    bool panicked = false;
};

void* run_thread(void* argument)
{
    auto& work = *static_cast<ThreadWork*>(argument);
    // Linux limits thread names to 15 characters plus the terminator, hence the cut.
    std::string const name(context_thread_name.substr(0, 15));
    pthread_setname_np(pthread_self(), name.c_str());
    try {
        work.result = work.build();
    } catch (...) {
        work.panicked = true;
    }
    return nullptr;
}

}

std::expected<std::unique_ptr<ApplicationContext>, ContextThreadFailure> build_on_context_thread(
    std::function<std::unique_ptr<ApplicationContext>()> build)
{
    ThreadWork work { std::move(build), nullptr, false };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // If setting the stack size fails, no thread is created and that error is reported instead.
    int status = pthread_attr_setstacksize(&attributes, context_thread_stack_size);
    pthread_t thread;
    if (status == 0)
        status = pthread_create(&thread, &attributes, run_thread, &work);
    pthread_attr_destroy(&attributes);
    if (status != 0)
        return std::unexpected(ContextThreadFailure { ContextThreadFailure::Kind::CannotStart, std::strerror(status) });

    pthread_join(thread, nullptr);
    if (work.panicked || !work.result)
        return std::unexpected(ContextThreadFailure { ContextThreadFailure::Kind::Panicked, {} });
    return std::move(work.result);
}

std::string context_failure_text(ContextThreadFailure const& failure)
{
    if (failure.kind == ContextThreadFailure::Kind::CannotStart)
        return "unable to create thread with 8MiB stack: " + failure.system_error;
    return "the shell's generated application context panicked during creation";
}

std::string shell_run_failure_text(std::string_view error)
{
    return "error while running the application: " + std::string(error);
}

}
