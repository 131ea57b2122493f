#pragma once

#include <string>
#include <string_view>

namespace hmi::shell {

// WebKit's script messages do not say which frame sent them. The shell
// therefore hands a secret to the transport of the top frame alone, fresh
// for every page load, and takes a call as the top frame's only when it
// carries that secret. The text goes nowhere but into that frame's script.
//
// The new script reaches the web process on its own way, which can come
// after the coming page has already taken the one before. So the secret
// before the current one still counts, until the current one is first
// admitted: from then on only one page can hold a secret that counts.
class TopFrameSecret {
public:
    // Makes a new secret from the system's cryptographic random source; the
    // current one becomes the one before, and the one before that is gone.
    void renew();

    // 64 hexadecimal digits; empty until the first renewal.
    std::string const& text() const { return m_text; }

    // Whether a call carrying `candidate` is the top frame's: true for the
    // current secret, and for the one before while the current one has not
    // been admitted. Admitting the current one retires the one before for
    // good. The comparisons take the same time wherever the texts differ, so
    // timing tells a guessing frame nothing.
    bool admit(std::string_view candidate);

private:
    std::string m_text;
    std::string m_previous;
};

}
