#pragma once

#include <string>
#include <string_view>

namespace hmi::shell {

// WebKit's script messages do not say which frame sent them. The shell
// therefore hands a secret to the transport of the top frame alone, fresh
// for every page load, and takes a call as the top frame's only when it
// carries that secret. The text goes nowhere but into that frame's script.
class TopFrameSecret {
public:
    // Forgets the previous secret, so calls of the page that is going away
    // are no longer the top frame's, and makes a new one from the system's
    // cryptographic random source.
    void renew();

    // 64 hexadecimal digits; empty until the first renewal.
    std::string const& text() const { return m_text; }

    // True only for the current secret. The comparison takes the same time
    // wherever the texts differ, so timing tells a guessing frame nothing.
    bool matches(std::string_view candidate) const;

private:
    std::string m_text;
};

}
