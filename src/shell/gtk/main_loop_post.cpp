#include "shell/gtk/main_loop_post.h"

#include <glib.h>

#include <atomic>

namespace hmi::shell::gtk {

namespace {

std::atomic<bool> posts_dropped = false;

using Work = std::function<void()>;

gboolean run_posted_work(gpointer data)
{
    if (!posts_dropped.load())
        (*static_cast<Work*>(data))();
    return G_SOURCE_REMOVE;
}

void delete_posted_work(gpointer data)
{
    delete static_cast<Work*>(data);
}

}

void post_to_main_loop(std::function<void()> work)
{
    if (posts_dropped.load())
        return;
    // An idle source on the default context is dispatched only by the
    // thread that iterates that context, which is the main thread.
    g_idle_add_full(G_PRIORITY_DEFAULT, run_posted_work, new Work(std::move(work)), delete_posted_work);
}

void drop_main_loop_posts()
{
    posts_dropped.store(true);
}

}
