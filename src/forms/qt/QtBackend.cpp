#include "QtBackend.h"

#include "Accessibility.h"
#include "Dib.h"
#include "Display.h"
#include "Fonts.h"
#include "FormWindow.h"
#include "Keyboard.h"
#include "Palette.h"
#include "Sound.h"
#include "TimerHost.h"

#include <QDateTime>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

namespace qtforms {

namespace {

// A title-bar frame under the usual window managers, until a framed
// window tells the real one.
constexpr QSize FrameGuess(2, 21);

QIcon IconFromIco(std::span<const std::uint8_t> ico)
{
    QImage image = ImageFromIco(ico);
    if (image.isNull())
        image = QImage::fromData(ico.data(), static_cast<int>(ico.size()), "ICO");
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

void RingBell()
{
    // The desktop's alert sound; the X bell where no sound device plays it.
    if (!PlayAlertSound())
        QApplication::beep();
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

QtBackend::QtBackend() : timers_(std::make_unique<TimerHost>()), keys_(std::make_unique<KeyRouter>(input_))
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(ClassicPalette());
    QApplication::setFont(DefaultUiFont());
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFormAccessibility();
    qApp->installEventFilter(keys_.get());
    if (auto* guarded = dynamic_cast<GuardedApplication*>(qApp))
        guarded->SetBackend(this);
    settle_ = new QTimer(timers_.get());
    settle_->setSingleShot(true);
    QObject::connect(settle_, &QTimer::timeout, timers_.get(), [this] { SettleActivation(); });
}

QtBackend::~QtBackend()
{
    if (auto* guarded = dynamic_cast<GuardedApplication*>(qApp))
        guarded->SetBackend(nullptr);
    if (qApp)
        qApp->removeEventFilter(keys_.get());
    errors_.clear();
    if (errorBox_) {
        QObject::disconnect(errorBox_, nullptr, timers_.get(), nullptr);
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
    return std::make_unique<FormWindow>(form, *this);
}

TRect QtBackend::Desktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return TRect{0, 0, 0, 0};
    const QRect area = screen->availableGeometry();
    return TRect{area.x(), area.y(), area.width(), area.height()};
}

int QtBackend::FrameWidth(const TForm& form)
{
    return form.ClientWidth() + (frameKnown_ ? frameExtra_ : FrameGuess).width();
}

int QtBackend::FrameHeight(const TForm& form)
{
    return form.ClientHeight() + (frameKnown_ ? frameExtra_ : FrameGuess).height();
}

void QtBackend::WindowShown()
{
    // The window system maps the window while the program goes on: for the
    // first one, while it reads the font configuration and registers its
    // faces, all before the window's first paint.
    FlushToWindowSystem();
    LoadEmbeddedFonts();
}

void QtBackend::NoteFrame(QSize extra)
{
    if (extra.width() < 0 || extra.height() < 0)
        return;
    frameExtra_ = extra;
    frameKnown_ = true;
}

void QtBackend::Beep()
{
    RingBell();
}

void QtBackend::RunLoop()
{
    QApplication::exec();
}

void QtBackend::Quit()
{
    QCoreApplication::exit(0);
}

IScheduler::TimerId QtBackend::StartTimer(int intervalMs, int order, std::function<void()> tick)
{
    return timers_->Scheduler().StartTimer(intervalMs, order, std::move(tick));
}

void QtBackend::StopTimer(TimerId id)
{
    timers_->Scheduler().StopTimer(id);
}

void QtBackend::SetQuiet(TimerId id, std::int64_t ms)
{
    timers_->Scheduler().SetQuiet(id, ms);
}

void QtBackend::SetQuietCheck(std::function<void()> check)
{
    timers_->Scheduler().SetQuietCheck(std::move(check));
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
    return ((utc + utcOffset_) % MsPerDay + MsPerDay) % MsPerDay;
}

std::int64_t QtBackend::Ticks()
{
    return timers_->Now();
}

void QtBackend::NoteOwnChange()
{
    sinceOwnChange_.start();
}

void QtBackend::HandOverFocus()
{
    handOver_ = true;
    QTimer::singleShot(0, timers_.get(), [this] { handOver_ = false; });
}

bool QtBackend::MayActivate() const
{
    return handOver_ || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void QtBackend::PlatformActivated(FormWindow& window)
{
    if (input_ && &window.Form() != input_->ActiveForm())
        settle_->start(settleDelay_);
}

void QtBackend::SettleActivation()
{
    auto* window = dynamic_cast<FormWindow*>(QApplication::activeWindow());
    if (!window || !input_)
        return;
    TForm& form = window->Form();
    TForm* active = input_->ActiveForm();
    if (&form == active || !form.Visible())
        return;
    if (sinceOwnChange_.isValid() && sinceOwnChange_.elapsed() < 2 * settleDelay_) {
        // The window system has not followed the program's own change.
        if (active && active->Peer())
            active->Peer()->Activate();
        return;
    }
    input_->UserActivate(form);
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
    QTimer::singleShot(0, timers_.get(), [this] {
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
    QObject::connect(errorBox_, &QObject::destroyed, timers_.get(), [this] {
        errorBox_ = nullptr;
        ShowNextError();
    });
    errorBox_->show();
}

}  // namespace qtforms
