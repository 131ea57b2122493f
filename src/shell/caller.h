#pragma once

#include <string>

namespace hmi::shell {

// Where a page's call came from, as far as the web view can tell.
enum class PageOrigin { ApplicationAssets, Other };
enum class FrameKind { Main, Sub };

struct Caller {
    std::string window_label;
    PageOrigin origin;
    FrameKind frame;
};

}
