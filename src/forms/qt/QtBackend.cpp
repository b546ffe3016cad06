#include "QtBackend.h"

#include "Bell.h"
#include "Dib.h"
#include "Fonts.h"
#include "FormWindow.h"
#include "Keyboard.h"
#include "Palette.h"
#include "SessionEnd.h"
#include "TimerHost.h"

#include <QDateTime>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace qtforms {

namespace {

QIcon IconFromIco(std::span<const std::uint8_t> ico)
{
    QImage image = ImageFromIco(ico);
    if (image.isNull())
        image = QImage::fromData(ico.data(), static_cast<int>(ico.size()), "ICO");
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (IInput* input = backend_ ? backend_->Input() : nullptr)
            input->ShowException(e.what());
    } catch (...) {
        if (IInput* input = backend_ ? backend_->Input() : nullptr)
            input->ShowException("Erreur inattendue");
    }
    return false;
}

QtBackend::QtBackend()
    : timers_(std::make_unique<TimerHost>()), keys_(std::make_unique<KeyRouter>(input_)),
      sessionEnd_(std::make_unique<SessionEndFilter>(input_))
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(ClassicPalette());
    QApplication::setFont(DefaultUiFont());
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(keys_.get());
    qApp->installEventFilter(sessionEnd_.get());
    if (auto* guarded = dynamic_cast<GuardedApplication*>(qApp))
        guarded->SetBackend(this);
}

QtBackend::~QtBackend()
{
    if (auto* guarded = dynamic_cast<GuardedApplication*>(qApp))
        guarded->SetBackend(nullptr);
    if (qApp) {
        qApp->removeEventFilter(sessionEnd_.get());
        qApp->removeEventFilter(keys_.get());
    }
    errors_.clear();
    if (errorBox_) {
        QObject::disconnect(errorBox_, nullptr, &errorContext_, nullptr);
        delete errorBox_;
    }
}

void QtBackend::SetApplicationIcon(std::span<const std::uint8_t> ico)
{
    applicationIcon_ = IconFromIco(ico);
    QApplication::setWindowIcon(applicationIcon_);
}

QIcon QtBackend::IconFor(const TForm& form) const
{
    return form.Icon().empty() ? applicationIcon_ : IconFromIco(form.Icon());
}

std::unique_ptr<IFormPeer> QtBackend::CreatePeer(TForm& form)
{
    auto window = std::make_unique<FormWindow>(form, desktop_, reader_, input_);
    window->setWindowIcon(IconFor(form));
    return window;
}

TRect QtBackend::Desktop()
{
    return desktop_.Area();
}

int QtBackend::FrameWidth(const TForm& form)
{
    return form.ClientWidth() + desktop_.FrameExtra().width();
}

int QtBackend::FrameHeight(const TForm& form)
{
    return form.ClientHeight() + desktop_.FrameExtra().height();
}

void QtBackend::Beep()
{
    // Made at the first beep: most runs never beep.
    if (!bell_)
        bell_ = std::make_unique<Bell>();
    bell_->Ring();
}

void QtBackend::RunLoop()
{
    QApplication::exec();
}

void QtBackend::Quit()
{
    QCoreApplication::exit(0);
}

TimerEngine& QtBackend::Timers()
{
    return timers_->Engine();
}

TTime QtBackend::Now()
{
    // The time of day at the moment of the event being handled, the one
    // Ticks gives: a tick that runs late reads the time it was due.
    const qint64 utc = QDateTime::currentMSecsSinceEpoch() - timers_->SinceNow();
    // Local time looks at the time zone file on every call, and the clock
    // reads the time twenty times a second. The offset only changes twice a
    // year: read it again once a second.
    if (!offsetKnown_ || utc < offsetReadAt_ || utc - offsetReadAt_ >= 1000) {
        utcOffset_ = static_cast<qint64>(QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc()) * 1000;
        offsetReadAt_ = utc;
        offsetKnown_ = true;
    }
    return TimeOfDay(utc + utcOffset_);
}

std::int64_t QtBackend::Ticks()
{
    return timers_->Engine().Now();
}

void QtBackend::ShowError(const std::string& title, const std::string& text)
{
    const std::pair<QString, QString> error{FromUtf8(title), FromUtf8(text)};
    // A handler failing on every tick of a timer would otherwise stack boxes
    // without end: an error already waiting or on screen is not queued again.
    const bool onScreen = errorBox_ && errorBox_->text() == error.second;
    if (onScreen || (!errors_.empty() && errors_.back() == error))
        return;
    errors_.push_back(error);
    if (errorBox_ || errorQueued_)
        return;
    // Shown once the current handler has returned, never inside it.
    errorQueued_ = true;
    QTimer::singleShot(0, &errorContext_, [this] {
        errorQueued_ = false;
        ShowNextError();
    });
}

void QtBackend::ShowNextError()
{
    if (errorBox_ || errors_.empty())
        return;
    const auto [title, text] = errors_.front();
    errors_.pop_front();
    LoadEmbeddedFonts();
    errorBox_ = new QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok);
    errorBox_->setAttribute(Qt::WA_DeleteOnClose);
    errorBox_->setWindowModality(Qt::ApplicationModal);
    QObject::connect(errorBox_, &QObject::destroyed, &errorContext_, [this] {
        errorBox_ = nullptr;
        ShowNextError();
    });
    errorBox_->show();
}

}  // namespace qtforms
