#pragma once

#include "shell/context.h"

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace hmi::shell {

inline constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;
// The thread's name, 32 characters; the system keeps its first 15.
inline constexpr std::string_view context_thread_name = "creating the application context";

struct ContextThreadFailure {
    enum class Kind { CannotStart, Panicked };
    Kind kind;
    std::string system_error;
};

// Runs build on a thread of its own with an 8 MiB stack while the calling
// thread waits, and hands back its result. An exception escaping build
// counts as the thread panicking.
std::expected<std::unique_ptr<ApplicationContext>, ContextThreadFailure> build_on_context_thread(
    std::function<std::unique_ptr<ApplicationContext>()> build);

// The line written to standard error before exiting with status 101.
std::string context_failure_text(ContextThreadFailure const& failure);
std::string shell_run_failure_text(std::string_view error);

inline constexpr int startup_failure_status = 101;

}
