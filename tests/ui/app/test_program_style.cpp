/*
 * Checks that ProgramStyle paints item rows, scroll bars, group box frames, tree branches and
 * header sections pixel for pixel like the style it stands on. Each test fills a style option from
 * its table row and hands bothDrawings() a drawing call, which is run once with each style on
 * equal images that must then match. The program's style is one object for the whole run, so
 * pictures it kept from earlier rows are still there for later ones. The order of the rows is
 * therefore part of what is tested.
 */
#include "ui/app/program_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionHeaderV2>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QTest>

#include <functional>

class ProgramStyleTest : public QObject {
    Q_OBJECT
private slots:
    void cellPanelsAreTheStylesOwn_data();
    void cellPanelsAreTheStylesOwn();
    void scrollBarsAreTheStylesOwn_data();
    void scrollBarsAreTheStylesOwn();
    void groupBoxFramesAreTheStylesOwn_data();
    void groupBoxFramesAreTheStylesOwn();
    void treeBranchesAreTheStylesOwn_data();
    void treeBranchesAreTheStylesOwn();
    void headerSectionsAreTheStylesOwn_data();
    void headerSectionsAreTheStylesOwn();
};

namespace {

// What `draw` paints with the program's style and with the style it stands on, on an image of
// `size` at `ratio` device pixels a pixel. The style it stands on is a second one of its kind:
// the program's own passes the parts it draws back to the program's style.
std::pair<QImage, QImage>
bothDrawings(const QSize& size, qreal ratio,
             const std::function<void(const QStyle&, QPainter&)>& draw, int dpi = 0,
             QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    // Both styles are made on the first call, when the QApplication already exists, and live to
    // the end of the run. A new ProgramStyle per call would start without kept pictures, and
    // drawing from them would go untested.
    static ProgramStyle* style = new ProgramStyle;
    static QStyle* plain = QStyleFactory::create(style->baseStyle()->name());
    const auto picture = [&](const QStyle& drawing) {
        // The image is sized in device pixels while the painter keeps working in logical ones: a
        // size of 100 by 30 at ratio 2 gives an image of 200 by 60 that is still drawn on as 100
        // by 30.
        QImage image((QSizeF(size) * ratio).toSize(), format);
        image.setDevicePixelRatio(ratio);
        // Zero leaves the image's own density alone. Otherwise dots per inch become dots per
        // metre, an inch being 0.0254 m: 144 gives 5669.
        if (dpi > 0) {
            image.setDotsPerMeterX(qRound(dpi / 0.0254));
            image.setDotsPerMeterY(qRound(dpi / 0.0254));
        }
        // A new QImage holds arbitrary memory, so without the fill the two images could differ
        // where neither style paints. The tint also makes a spot left unpainted stand out from a
        // white one.
        image.fill(QColor(250, 240, 230));
        QPainter painter(&image);
        draw(drawing, painter);
        return image;
    };
    // The program's picture comes first and the plain style's second, the order in which the tests
    // unpack them as own and base.
    return {picture(*style), picture(*plain)};
}

} // namespace

void ProgramStyleTest::cellPanelsAreTheStylesOwn_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<bool>("wholeRowSelected");
    // The flags travel through the table as int and are turned back into flags in the test. QTest
    // checks the type of each value against its column, which is why some rows need an int(...)
    // around a single flag or a combination of them.
    const int enabled = QStyle::State_Enabled | QStyle::State_Active;
    const int selected = enabled | QStyle::State_Selected;
    QTest::newRow("plain") << enabled << false << true;
    QTest::newRow("alternate") << enabled << true << true;
    QTest::newRow("selected") << selected << true << true;
    // Selected and alternate at once, but with the highlight meant for the text alone: this row
    // shows whether both styles settle on the same background for the panel.
    QTest::newRow("selected, only the text shows it") << selected << true << false;
    // State_Active is left out, so the highlight has to come from the palette's inactive colours.
    QTest::newRow("selected, window inactive")
        << int(QStyle::State_Enabled | QStyle::State_Selected) << false << true;
    QTest::newRow("disabled, alternate") << int(QStyle::State_Active) << true << true;
}

void ProgramStyleTest::cellPanelsAreTheStylesOwn() {
    QFETCH(int, state);
    QFETCH(bool, alternate);
    QFETCH(bool, wholeRowSelected);
    QStyleOptionViewItem option;
    option.showDecorationSelected = wholeRowSelected;
    // The panel covers 40 by 20 of a 50 by 30 image, leaving a margin on every side, so paint that
    // strays outside the rectangle makes the images differ too.
    option.rect = QRect(2, 3, 40, 20);
    option.state = QStyle::State(state);
    option.palette = QApplication::palette();
    // A highlight of its own for inactive windows makes a mix-up of the colour groups visible;
    // with equal colours the inactive row would prove nothing.
    option.palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::darkCyan);
    if (alternate)
        option.features |= QStyleOptionViewItem::Alternate;
    const auto [own, base] = bothDrawings({50, 30}, 1, [&](const QStyle& style, QPainter& p) {
        style.drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &p);
    });
    QCOMPARE(own, base);
}

void ProgramStyleTest::scrollBarsAreTheStylesOwn_data() {
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("state");
    QTest::addColumn<qreal>("ratio");
    const int normal = QStyle::State_Enabled | QStyle::State_Active;
    const int none = QStyle::SC_None;
    const int slider = QStyle::SC_ScrollBarSlider;
    QTest::newRow("short") << Qt::Vertical << 80 << 0 << none << normal << 1.0;
    QTest::newRow("long, at the top") << Qt::Vertical << 500 << 0 << none << normal << 1.0;
    QTest::newRow("long, further down") << Qt::Vertical << 500 << 700 << none << normal << 1.0;
    // An odd length such as 517, or 1003 in the next row, is no multiple of an even band height,
    // so a shorter band must be left over at the end.
    QTest::newRow("long, in the middle") << Qt::Vertical << 517 << 480 << none << normal << 1.0;
    // Position 1000 is the option's maximum, so the slider touches the far end of its groove.
    QTest::newRow("long, at the end") << Qt::Vertical << 1003 << 1000 << none << normal << 1.0;
    QTest::newRow("slider under the mouse")
        << Qt::Vertical << 500 << 300 << slider << (normal | QStyle::State_MouseOver) << 1.0;
    QTest::newRow("slider pressed")
        << Qt::Vertical << 500 << 300 << slider << (normal | QStyle::State_Sunken) << 1.0;
    QTest::newRow("arrow pressed") << Qt::Vertical << 500 << 10 << int(QStyle::SC_ScrollBarAddLine)
                                   << (normal | QStyle::State_Sunken) << 1.0;
    QTest::newRow("disabled") << Qt::Vertical << 500 << 0 << none << int(QStyle::State_Active)
                              << 1.0;
    // Same length and slider position as the two slider rows above but at ratio 2, so a picture
    // kept at ratio 1 would have the wrong number of pixels.
    QTest::newRow("twice the pixels") << Qt::Vertical << 500 << 300 << none << normal << 2.0;
    QTest::newRow("horizontal") << Qt::Horizontal << 1200 << 300 << none << normal << 1.0;
    QTest::newRow("horizontal, slider pressed")
        << Qt::Horizontal << 1200 << 300 << slider << (normal | QStyle::State_Sunken) << 1.0;
    QTest::newRow("horizontal, twice the pixels")
        << Qt::Horizontal << 700 << 1000 << none << normal << 2.0;
}

// Drawn in bands, and drawn again from the picture kept of it, a scroll bar is the picture the
// style draws in one go; the rows before each one leave pictures of other states behind.
void ProgramStyleTest::scrollBarsAreTheStylesOwn() {
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, length);
    QFETCH(int, position);
    QFETCH(int, active);
    QFETCH(int, state);
    QFETCH(qreal, ratio);
    QScrollBar bar(orientation);
    // The thickness is what the bar itself asks for, and the row gives only the length; the two
    // change places with the orientation.
    const int thickness =
        orientation == Qt::Vertical ? bar.sizeHint().width() : bar.sizeHint().height();
    bar.resize(orientation == Qt::Vertical ? QSize(thickness, length) : QSize(length, thickness));
    QStyleOptionSlider option;
    // initFrom() has to come first: it fills in the state from the widget, which the row's own
    // flags replace further down.
    option.initFrom(&bar);
    option.rect = bar.rect();
    option.orientation = orientation;
    option.minimum = 0;
    // A page of 50 on a range of 1000 asks for a slider of 50/1050 of the groove, under a
    // twentieth, so most of a long bar is bare groove.
    option.maximum = 1000;
    option.pageStep = 50;
    option.singleStep = 1;
    option.sliderPosition = option.sliderValue = position;
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SubControls(active);
    option.state = QStyle::State(state);
    const auto [own, base] = bothDrawings(bar.size(), ratio, [&](const QStyle& style, QPainter& p) {
        style.drawComplexControl(QStyle::CC_ScrollBar, &option, &p, &bar);
    });
    QCOMPARE(own, base);
}

void ProgramStyleTest::groupBoxFramesAreTheStylesOwn_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("height");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("low, titled") << QStringLiteral("试剂基础信息") << 60 << 1.0;
    // 613 is prime, so no band height above one pixel divides it evenly and the last band has to
    // be a partial one.
    QTest::newRow("tall, titled") << QStringLiteral("试剂基础信息") << 613 << 1.0;
    // Without a title the frame has no text to make room for.
    QTest::newRow("tall, untitled") << QString() << 500 << 1.0;
    QTest::newRow("tall, twice the pixels") << QStringLiteral("查询条件") << 500 << 2.0;
}

// Drawn in bands, a tall group box's frame is the picture the style draws in one go.
void ProgramStyleTest::groupBoxFramesAreTheStylesOwn() {
    QFETCH(QString, title);
    QFETCH(int, height);
    QFETCH(qreal, ratio);
    QGroupBox box(title);
    box.resize(700, height);
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = title;
    // Only the frame and the title are asked for; the check box a group box can have is left out.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const auto [own, base] = bothDrawings(box.size(), ratio, [&](const QStyle& style, QPainter& p) {
        style.drawComplexControl(QStyle::CC_GroupBox, &option, &p, &box);
    });
    QCOMPARE(own, base);
}

void ProgramStyleTest::treeBranchesAreTheStylesOwn_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("rightToLeft");
    const int enabled = QStyle::State_Enabled | QStyle::State_Active;
    QTest::newRow("leaf") << enabled << false;
    QTest::newRow("leaf with a sibling below") << (enabled | QStyle::State_Sibling) << false;
    QTest::newRow("leaf, selected") << (enabled | QStyle::State_Selected) << false;
    QTest::newRow("closed") << (enabled | QStyle::State_Children) << false;
    // The arrow of a closed branch points sideways, so it is the one that has to turn round with
    // the layout direction.
    QTest::newRow("closed, right to left") << (enabled | QStyle::State_Children) << true;
    QTest::newRow("open") << (enabled | QStyle::State_Children | QStyle::State_Open) << false;
}

void ProgramStyleTest::treeBranchesAreTheStylesOwn() {
    QFETCH(int, state);
    QFETCH(bool, rightToLeft);
    QStyleOption option;
    // The branch takes 20 by 16 of a 30 by 24 image, so the margin around it is compared as well.
    option.rect = QRect(2, 3, 20, 16);
    option.state = QStyle::State(state);
    option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    option.palette = QApplication::palette();
    const auto [own, base] = bothDrawings({30, 24}, 1, [&](const QStyle& style, QPainter& p) {
        style.drawPrimitive(QStyle::PE_IndicatorBranch, &option, &p);
    });
    QCOMPARE(own, base);
}

void ProgramStyleTest::headerSectionsAreTheStylesOwn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("sortIndicator");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("colourGroup");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("opaqueTarget");
    const int normal = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Raised;
    const int middle = QStyleOptionHeader::Middle;
    const int none = QStyleOptionHeader::None;
    const int active = QPalette::Active;
    const QString name = QStringLiteral("试剂名称");
    QTest::newRow("plain") << name << normal << middle << none << false << active << 1.0 << 0
                           << false;
    // The values repeat the row above on purpose: the first drawing leaves a picture behind and
    // this one should be made from it. Dropped as a duplicate, it would take that check with it.
    QTest::newRow("plain again, from its picture")
        << name << normal << middle << none << false << active << 1.0 << 0 << false;
    // The state flags are those of the plain row, State_Active included, and only the palette's
    // colour group differs. A kept picture picked by state alone would show the wrong colours
    // here.
    QTest::newRow("window inactive") << name << normal << middle << none << false
                                     << int(QPalette::Inactive) << 1.0 << 0 << false;
    QTest::newRow("first") << name << normal << int(QStyleOptionHeader::Beginning) << none << false
                           << active << 1.0 << 0 << false;
    QTest::newRow("last") << name << normal << int(QStyleOptionHeader::End) << none << false
                          << active << 1.0 << 0 << false;
    QTest::newRow("pressed") << name << (normal | QStyle::State_Sunken) << middle << none << false
                             << active << 1.0 << 0 << false;
    QTest::newRow("chosen, in bold") << name << (normal | QStyle::State_On) << middle << none
                                     << false << active << 1.0 << 0 << false;
    // The sort arrow shares the section with the text, so both the drawing and the room for the
    // text differ from the plain row.
    QTest::newRow("sorted up") << name << normal << middle << int(QStyleOptionHeader::SortUp)
                               << false << active << 1.0 << 0 << false;
    QTest::newRow("sorted down") << name << normal << middle << int(QStyleOptionHeader::SortDown)
                                 << false << active << 1.0 << 0 << false;
    // The text is too wide for the 90 pixels of the section, so it must be cut at the same
    // character and end in the same ellipsis in both pictures.
    QTest::newRow("too long, elided")
        << QStringLiteral("总蛋白测定试剂盒（双缩脲法）每盒规格") << normal << middle << none
        << false << active << 1.0 << 0 << false;
    QTest::newRow("right to left")
        << name << normal << middle << none << true << active << 1.0 << 0 << false;
    QTest::newRow("disabled") << name << int(QStyle::State_Active) << middle << none << false
                              << int(QPalette::Disabled) << 1.0 << 0 << false;
    QTest::newRow("twice the pixels")
        << name << normal << middle << none << false << active << 2.0 << 0 << false;
    // Only the density differs from the plain row. A font sized in points grows with it, 12 points
    // being 24 pixels at 144 dots an inch, so the plain row's picture would show text of the wrong
    // size.
    QTest::newRow("on a screen of 144 dots an inch")
        << name << normal << middle << none << false << active << 1.0 << 144 << false;
    // The target has no alpha channel here, which can change how text is smoothed, so a picture
    // made for a transparent target need not fit.
    QTest::newRow("on a window's opaque pixels")
        << name << normal << middle << none << false << active << 1.0 << 0 << true;
    // Rows at ratio 1 come between this one and its twin, so the picture kept at ratio 2 must not
    // be confused with those made since.
    QTest::newRow("twice the pixels, again")
        << name << normal << middle << none << false << active << 2.0 << 0 << false;
}

// Drawn new and drawn again from the picture kept of it, a header section is what the style
// draws; the rows before leave pictures of other looks behind. The header's palette has colours
// of its own for an inactive window.
void ProgramStyleTest::headerSectionsAreTheStylesOwn() {
    QFETCH(QString, text);
    QFETCH(int, state);
    QFETCH(int, position);
    QFETCH(int, sortIndicator);
    QFETCH(bool, rightToLeft);
    QFETCH(int, colourGroup);
    QFETCH(qreal, ratio);
    QFETCH(int, dpi);
    QFETCH(bool, opaqueTarget);
    // One header serves every row, so its palette and font stay the same and two rows differ only
    // in their own columns.
    static QWidget* header = [] {
        auto* widget = new QWidget;
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Inactive, QPalette::Button, Qt::darkCyan);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::yellow);
        widget->setPalette(palette);
        return widget;
    }();
    // This version of the option is the one that carries textElideMode, which the row with the
    // long text needs.
    QStyleOptionHeaderV2 option;
    option.rect = QRect(3, 2, 90, 24);
    option.state = QStyle::State(state);
    option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    option.palette = header->palette();
    // The option is filled by hand and not by initFrom(), so the colour group has to be set here;
    // otherwise the inactive and disabled rows would keep the group the header's palette came
    // with.
    option.palette.setCurrentColorGroup(QPalette::ColorGroup(colourGroup));
    // The metrics come from the header passed to the drawing call, so text is measured for eliding
    // with that widget's font.
    option.fontMetrics = header->fontMetrics();
    option.text = text;
    option.textAlignment = Qt::AlignCenter;
    option.textElideMode = Qt::ElideRight;
    option.orientation = Qt::Horizontal;
    option.position = QStyleOptionHeader::SectionPosition(position);
    option.sortIndicator = QStyleOptionHeader::SortIndicator(sortIndicator);
    const auto [own, base] = bothDrawings(
        {100, 30}, ratio,
        [&](const QStyle& style, QPainter& p) {
            // CE_Header draws the whole section, background, text and sort arrow together, so one
            // comparison covers all three.
            style.drawControl(QStyle::CE_Header, &option, &p, header);
        },
        dpi, opaqueTarget ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(own, base);
}

// The tests build widgets and read the application's palette, so they need the QApplication that
// QTEST_MAIN sets up before it runs them.
QTEST_MAIN(ProgramStyleTest)
#include "test_program_style.moc"
