#include "commands/deploy.h"

#include "commands/arguments.h"
#include "commands/deploy_answers.h"
#include "commands/deploy_transfer.h"
#include "commands/deploy_url.h"

namespace hmi::commands {

namespace {

// Steps 2 to 6 of a deploy, once the arguments have been read: a URL that is
// not valid answers at once and sends nothing; otherwise the transfer goes to
// its loop, which answers when the status has arrived or the exchange failed.
void send_deploy_request(std::string const& url_text, std::string html, std::string_view success_text,
    Responder responder, TransferStarter const& start_transfer)
{
    auto url = checked_request_url(url_text);
    if (!url) {
        responder.reject(builder_error_text());
        return;
    }
    auto transfer = DeployTransfer::create({ std::move(*url), std::move(html), success_text, std::move(responder) });
    if (transfer)
        start_transfer(std::move(transfer));
}

}

void deploy_to_rpi5(CommandCall call, TransferStarter const& start_transfer)
{
    auto ip = read_text_argument(call, "ip");
    if (!ip)
        return call.responder.reject(std::move(ip.error()));
    auto port = read_port_argument(call, "port");
    if (!port)
        return call.responder.reject(std::move(port.error()));
    auto html = read_text_argument(call, "html");
    if (!html)
        return call.responder.reject(std::move(html.error()));
    send_deploy_request(rpi5_deploy_url(*ip, *port), std::move(*html), rpi5_deploy_success_text,
        std::move(call.responder), start_transfer);
}

void deploy_to_esp32(CommandCall call, TransferStarter const& start_transfer)
{
    auto ip = read_text_argument(call, "ip");
    if (!ip)
        return call.responder.reject(std::move(ip.error()));
    auto html = read_text_argument(call, "html");
    if (!html)
        return call.responder.reject(std::move(html.error()));
    send_deploy_request(esp32_deploy_url(*ip), std::move(*html), esp32_deploy_success_text, std::move(call.responder),
        start_transfer);
}

}
