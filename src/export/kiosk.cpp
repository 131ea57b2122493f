/*
 * Returns the three kiosk pieces as embedded texts without their final line feed; none takes
 * input, so each call gives the same text.
 */
#include "export/kiosk.h"

#include "export/embedded_piece.h"
#include "export/templates.h"

namespace hmi::exporter {

std::string_view connection_lost_html()
{
    return embedded_piece(templates::connection_lost_html);
}

std::string_view kiosk_js()
{
    return embedded_piece(templates::kiosk_js);
}

std::string_view fullscreen_button_html()
{
    return embedded_piece(templates::fullscreen_button_html);
}

}
