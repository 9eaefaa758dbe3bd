#pragma once

// The default camera as a source of frames. Production: the platform's default video input
// (framesource.cpp); tests install TestFrameSource (tests/uisupport) with setFrameSource(), and nullptr
// puts production back.

#include <QImage>
#include <QObject>
#include <QString>

namespace ombrisa {

// start() asks the camera to run; it returns false, with a one-line Italian reason, when there is no
// camera or it cannot start. A camera that fails later emits failed(). frameReady may be emitted on a
// thread of the camera service: receivers living on the user-interface thread take it through a queued
// connection.
class FrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool start(QString& whyNot) = 0;
    virtual void stop() = 0;

signals:
    void frameReady(const QImage& frame);
    void failed(const QString& why);
};
FrameSource& frameSource();
void setFrameSource(FrameSource* source);

} // namespace ombrisa
