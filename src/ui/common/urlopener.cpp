#include "ui/common/urlopener.h"

#include <QDesktopServices>

namespace ombrisa {
namespace {

class DesktopOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

DesktopOpener gDesktopOpener;
UrlOpener* gOpener = nullptr;

} // namespace

UrlOpener& urlOpener() {
    return gOpener ? *gOpener : gDesktopOpener;
}
void setUrlOpener(UrlOpener* opener) {
    gOpener = opener;
}

} // namespace ombrisa
