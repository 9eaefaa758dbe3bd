#pragma once

// Opening documents, web addresses and e-mail messages: the service behind TMisc::Open (openurl.h).
// Production: QDesktopServices; tests install TestOpener (tests/uisupport) with setUrlOpener(), and
// nullptr puts production back.

#include <QUrl>

namespace ombrisa {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands the address to the user's default application. False when no application took it (none
    // installed or configured for it).
    virtual bool open(const QUrl& url) = 0;
};
UrlOpener& urlOpener();
void setUrlOpener(UrlOpener* opener);

} // namespace ombrisa
