/*
 * Renders SVG resources to pixmaps on demand, with SvgIconEngine::draw() as the one route for both
 * icons and single pixmaps. An icon holds just a path and a tint; the file is parsed again at each
 * draw, and nothing is cached here. draw() prepares a transparent pixmap, and render() fits the
 * drawing into it and then recolours it.
 */
#include "platform/ui/ImageAsset.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace platform::ui {

namespace {

// The painter must be on a transparent surface of its own: SourceIn keeps the alpha already there
// and replaces the colour, so anything painted earlier inside the target would be tinted too.
void render(QSvgRenderer& svg, QPainter& painter, const QRectF& target, const QColor& tint, QIcon::Mode mode)
{
    // Keep the drawing's proportions inside the target.
    QSizeF drawn = svg.defaultSize().isEmpty() ? target.size() : QSizeF(svg.defaultSize()).scaled(target.size(), Qt::KeepAspectRatio);
    // A 20x10 drawing in a 48x48 target becomes 48x24 and starts at (0, 12).
    const QRectF box(target.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
    painter.save();
    // The opacity goes in before the tint, which keeps the alpha it finds, so a tinted icon is
    // dimmed as well.
    if (mode == QIcon::Disabled)
        painter.setOpacity(0.4);
    svg.render(&painter, box);
    painter.restore();
    if (tint.isValid()) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(target, tint);
        painter.restore();
    }
}

class SvgIconEngine : public QIconEngine {
public:
    SvgIconEngine(QString path, QColor tint)
        : m_path(std::move(path))
        , m_tint(tint)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Through a layer of its own so that the tint touches the icon and nothing under it.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, draw(rect.size(), ratio, mode));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override { return draw(size, 1.0, mode); }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // `size` is already in device pixels.
        QPixmap result = draw(size, 1.0, mode);
        // Setting the ratio after drawing leaves the pixels alone: 48x48 at scale 2 is shown as
        // 24x24 logical pixels.
        result.setDevicePixelRatio(scale);
        return result;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return std::make_unique<SvgIconEngine>(m_path, m_tint).release(); }
    QString key() const override { return QStringLiteral("VelluminSvg"); }
    bool isNull() override { return !QFile::exists(m_path); }

    QPixmap draw(const QSize& size, qreal ratio, QIcon::Mode mode) const
    {
        // A size of 24x24 at ratio 2 allocates 48x48 pixels. The ratio is set before the painter
        // opens, so drawing below uses logical coordinates.
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QSvgRenderer svg(m_path);
        // A missing or unreadable file gives a transparent pixmap of the requested size, and an
        // empty size gives a null pixmap.
        if (!svg.isValid() || size.isEmpty())
            return pixmap;
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        render(svg, painter, QRectF(QPointF(0, 0), QSizeF(size)), m_tint, mode);
        return pixmap;
    }

private:
    QString m_path;
    QColor m_tint;
};

} // namespace

QString ImageAsset::path(const QString& name)
{
    return QStringLiteral(":/images/%1.svg").arg(name);
}

bool ImageAsset::exists(const QString& name)
{
    return QFile::exists(path(name));
}

QIcon ImageAsset::icon(const QString& name, const QColor& tint)
{
    // QIcon takes ownership of the engine.
    return QIcon(std::make_unique<SvgIconEngine>(path(name), tint).release());
}

QPixmap ImageAsset::pixmap(const QString& name, const QSize& size, qreal devicePixelRatio, const QColor& tint)
{
    return SvgIconEngine(path(name), tint).draw(size, devicePixelRatio, QIcon::Normal);
}

} // namespace platform::ui
