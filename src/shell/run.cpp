#include "shell/run.h"

#include "shell/backend.h"
#include "shell/context_thread.h"
#include "shell/designer_assets.h"
#include "shell/plugins/inherited_children.h"
#include "shell/setup_hook.h"

#include <cstdlib>
#include <iostream>

namespace hmi::shell {

void run()
{
    run([](ApplicationContext&) { });
}

void run(ContextChange const& change)
{
    // First, while no process of this image's own has started yet.
    reap_inherited_children();

    // Steps 1 to 3: the builder with the dispatcher and the hook.
    ShellBuilder builder;
    builder.make_dispatcher
        = [](commands::CommandRunners runners) { return std::make_unique<commands::Dispatcher>(std::move(runners)); };
    builder.setup = [](Application& application) { return run_setup_hook(application, standard_plugins()); };

    // Steps 4 and 5: the context, made on its own thread while this one waits.
    auto context = build_on_context_thread(
        [] { return std::make_unique<ApplicationContext>(make_application_context(designer_asset_table())); });
    if (!context) {
        std::cerr << context_failure_text(context.error()) << std::endl;
        std::exit(startup_failure_status);
    }
    change(**context);

    // Step 6: the shell runs until its only window closes.
    auto ran = run_shell(std::move(builder), **context);
    if (!ran) {
        std::cerr << shell_run_failure_text(ran.error()) << std::endl;
        std::exit(startup_failure_status);
    }
    std::exit(EXIT_SUCCESS);
}

}
