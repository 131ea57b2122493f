/* The baseline of the start-up benchmark: a bare WebKitGTK window of the
 * designer's size loading a blank page. Once the page has loaded and two
 * animation frames have passed (so it has been painted), it prints
 * "HMI-PAINTED <CLOCK_MONOTONIC nanoseconds>" and exits. */

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <stdio.h>
#include <time.h>

static char const after_two_frames[]
    = "await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));";

static void print_painted(GObject* view, GAsyncResult* result, gpointer data)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    (void)data;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, NULL);
    if (value)
        g_object_unref(value);
    printf("HMI-PAINTED %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fflush(stdout);
    gtk_main_quit();
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    (void)data;
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    webkit_web_view_call_async_javascript_function(view, after_two_frames, -1, NULL, NULL, NULL, NULL, print_painted,
        NULL);
}

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!DOCTYPE html><html><body></body></html>", NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
