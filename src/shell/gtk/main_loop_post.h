#pragma once

#include <functional>

namespace hmi::shell::gtk {

// Carries work from any thread to the main loop. The work always waits for
// the loop to dispatch it and never runs on the posting thread, not even
// while no loop runs: GLib's g_main_context_invoke would run it right there
// on a worker once the loop has ended.
void post_to_main_loop(std::function<void()> work);

// Called on the main thread once the event loop has ended. Work posted
// before that and not yet run, and work posted later, is dropped instead of
// run, so an answer or an event that arrives during shut-down reaches
// nothing the shell is about to destroy.
void drop_main_loop_posts();

}
