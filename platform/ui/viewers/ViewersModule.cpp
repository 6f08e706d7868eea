// The viewers module: QtWebEngine's page view, QtPdf's page view and a Qt Multimedia player, loaded by
// the window on demand.
#include "platform/ui/Viewers.h"
#include "platform/ui/WebPageView.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QSlider>
#include <QTime>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {

using platform::ui::WebPageView;

// Links that ask for a new window open in the same view.
class SameViewPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
};

// Adapts a QWebEngineView to the WebPageView interface. The view fills the widget through a layout
// without margins, and the page belongs to the view, so deleting this widget frees the whole
// chain.
class EngineWebPage final : public WebPageView {
public:
    explicit EngineWebPage(QWidget* parent)
        : WebPageView(parent)
    {
        auto layout = std::make_unique<QVBoxLayout>(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto view = std::make_unique<QWebEngineView>(this);
        view->setObjectName(QStringLiteral("webEngineView"));
        view->setPage(new SameViewPage(view.get()));
        m_view = view.get();
        layout->addWidget(view.release());
        // The layout and the view already have Qt parents; the smart pointers give up ownership
        // here so that nothing is deleted twice.
        layout.release();
    }

    void load(const Request& request, std::function<void(bool)> finished) override
    {
        // Drops the callback of the previous request, so only the latest one is told about loads.
        // On the first call the connection is empty and this does nothing.
        QObject::disconnect(m_finished);
        // Connected before the load starts, so its end cannot be missed. The connection stays
        // after the first signal: following a link in the page calls the same callback again.
        m_finished = QObject::connect(m_view->page(), &QWebEnginePage::loadFinished, this,
                                      [finished = std::move(finished)](bool ok) {
                                          if (finished)
                                              finished(ok);
                                      });
        QWebEngineHttpRequest engine(request.url);
        // Any other request keeps the engine's default method, GET, and its body and content type
        // are ignored.
        if (request.isPost) {
            engine.setMethod(QWebEngineHttpRequest::Post);
            engine.setHeader(QByteArrayLiteral("Content-Type"), request.contentType);
            engine.setPostData(request.body);
        }
        m_view->load(engine);
    }
    QUrl url() const override { return m_view->url(); }
    QString title() const override { return m_view->title(); }

private:
    QWebEngineView* m_view = nullptr;
    QMetaObject::Connection m_finished;
};

// Formats milliseconds, with hours only from 3600000 up: 65000 gives "1:05", 3599999 gives "59:59"
// and 3725000 gives "1:02:05".
QString clock(qint64 ms)
{
    return QTime(0, 0).addMSecs(int(ms)).toString(ms >= 3600000 ? QStringLiteral("h:mm:ss") : QStringLiteral("m:ss"));
}

// Plays one file, with a play button, a position slider and a time label. The QMediaPlayer holds
// the state: its signals update the widgets, and the widgets only send it commands. The button
// text therefore follows the real playback state, not the clicks.
class Player final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(Player) // the context lupdate files these texts under

public:
    Player(const QString& path, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("preview_player"));
        auto layout = std::make_unique<QVBoxLayout>(this);
        layout->setContentsMargins(8, 8, 8, 8);
        auto picture = std::make_unique<QVideoWidget>(this);
        picture->setObjectName(QStringLiteral("preview_picture"));
        picture->hide(); // until the file shows it has a picture
        // Sound alone: its name where the picture would be.
        auto name = std::make_unique<QLabel>(QFileInfo(path).fileName(), this);
        name->setObjectName(QStringLiteral("preview_name"));
        name->setAlignment(Qt::AlignCenter);
        name->setWordWrap(true);
        QFont large = name->font();
        large.setPointSizeF(large.pointSizeF() * 1.6);
        large.setBold(true);
        name->setFont(large);
        auto bar = std::make_unique<QHBoxLayout>();
        // Starts as "Pause" because the constructor ends by calling play().
        auto play = std::make_unique<QPushButton>(tr("Pause"), this);
        play->setObjectName(QStringLiteral("preview_play"));
        auto position = std::make_unique<QSlider>(Qt::Horizontal, this);
        position->setObjectName(QStringLiteral("preview_position"));
        position->setAccessibleName(tr("Position"));
        auto time = std::make_unique<QLabel>(clock(0), this);
        time->setObjectName(QStringLiteral("preview_time"));

        auto* player = new QMediaPlayer(this);
        // Without a sound device Qt's audio output crashes in its render thread: play the picture alone.
        if (!QMediaDevices::audioOutputs().isEmpty())
            player->setAudioOutput(new QAudioOutput(player));
        player->setVideoOutput(picture.get());
        // Plain pointers for the lambdas below, taken while the smart pointers still own the
        // widgets; after release() those would be null.
        QVideoWidget* pictureView = picture.get();
        QPushButton* playButton = play.get();
        QSlider* positionBar = position.get();
        QLabel* timeLabel = time.get();
        QLabel* nameLabel = name.get();
        // The picture and the name share one place, and exactly one of them is shown after this
        // signal. Sound alone leaves the initial state, with the name visible.
        connect(player, &QMediaPlayer::hasVideoChanged, pictureView, [pictureView, nameLabel](bool video) {
            pictureView->setVisible(video);
            nameLabel->setVisible(!video);
        });
        connect(player, &QMediaPlayer::durationChanged, positionBar, [positionBar, timeLabel, player](qint64 duration) {
            // The slider counts in milliseconds, so its values pass to and from the player without
            // scaling.
            positionBar->setRange(0, int(duration));
            timeLabel->setText(clock(player->position()) + QStringLiteral(" / ") + clock(duration));
        });
        connect(player, &QMediaPlayer::positionChanged, this, [positionBar, timeLabel, player](qint64 at) {
            // While the user holds the handle, playback must not pull it back. The time label
            // still follows the player.
            if (!positionBar->isSliderDown())
                positionBar->setValue(int(at));
            timeLabel->setText(clock(at) + QStringLiteral(" / ") + clock(player->duration()));
        });
        // sliderMoved comes only from the user's dragging. With valueChanged, the setValue() call
        // above would send the player back to its own position on each update.
        connect(positionBar, &QSlider::sliderMoved, player, [player](int at) { player->setPosition(at); });
        connect(player, &QMediaPlayer::playbackStateChanged, playButton, [playButton](QMediaPlayer::PlaybackState state) {
            playButton->setText(state == QMediaPlayer::PlayingState ? tr("Pause") : tr("Play"));
        });
        // Paused and stopped both lead to play(), so the button also starts a file again after it
        // has ended.
        connect(playButton, &QPushButton::clicked, player, [player] {
            if (player->playbackState() == QMediaPlayer::PlayingState)
                player->pause();
            else
                player->play();
        });

        // Both get stretch 1, but a hidden widget takes no room, so the visible one fills the
        // space above the controls.
        layout->addWidget(picture.release(), 1);
        layout->addWidget(name.release(), 1);
        bar->addWidget(play.release());
        bar->addWidget(position.release(), 1);
        bar->addWidget(time.release());
        layout->addLayout(bar.release());
        layout.release();
        // The source is set after the connections, so that the first duration and picture signals
        // reach the widgets.
        player->setSource(QUrl::fromLocalFile(path));
        player->play();
    }
};

// The view and its document side by side: a document that is the view's own child is closed while
// the view is half destroyed, and the view crashes on the document's last signal.
class PdfPages final : public QWidget {
public:
    explicit PdfPages(QWidget* parent)
        : QWidget(parent)
        , m_document(new QPdfDocument(this))
        , m_view(new QPdfView(this))
    {
        setObjectName(QStringLiteral("preview_pdf"));
        auto layout = std::make_unique<QVBoxLayout>(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        layout.release();
        m_view->setPageMode(QPdfView::PageMode::MultiPage);
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    }
    // Runs before QWidget's destructor deletes the children. The document was created first and is
    // deleted first, so the view has to let go of it here.
    ~PdfPages() override { m_view->setDocument(nullptr); }

    // The view gets the document only once it has loaded; on failure it stays without one and the
    // caller decides what to do with the widget.
    bool load(const QString& path)
    {
        if (m_document->load(path) != QPdfDocument::Error::None)
            return false;
        m_view->setDocument(m_document);
        return true;
    }

private:
    QPdfDocument* m_document;
    QPdfView* m_view;
};

class ModuleViewers final : public platform::ui::Viewers {
public:
    WebPageView* makeWebPage(QWidget* parent) override { return new EngineWebPage(parent); }

    QWidget* makePdfPages(const QString& path, QWidget* parent) override
    {
        // If loading fails, the smart pointer deletes the half-made widget, which also takes it
        // out of the parent; the caller gets null and has nothing to clean up.
        auto pages = std::make_unique<PdfPages>(parent);
        if (!pages->load(path))
            return nullptr;
        return pages.release();
    }

    // Qt Multimedia picks its backend once per process, when it is first used, so the variable has
    // to be set before a Player exists. A value already in the environment wins.
    QWidget* makePlayer(const QString& path, QWidget* parent) override
    {
        // Qt's FFmpeg backend decodes what our engine does; the GStreamer one depends on plugins a
        // system may lack, and fails in its constructor without them.
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return new Player(path, parent);
    }
};

} // namespace

// C linkage keeps the symbol name unmangled, so it can be looked up by name at run time. The
// object is a static of this library: callers must not delete it, and the library has to stay
// loaded while it or its widgets are in use.
extern "C" Q_DECL_EXPORT platform::ui::Viewers* vellumin_viewers()
{
    static ModuleViewers viewers;
    return &viewers;
}
