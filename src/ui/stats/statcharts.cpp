#include "ui/stats/statcharts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace ombrisa::statcharts {

namespace {

const QString kNotGiven = QStringLiteral("(non indicato)");

void tip(const QString& text) {
    QToolTip::showText(QCursor::pos(), text);
}

// An axis of whole numbers from 0: a tick every 1, 2, 5, 10, 20, 50 ... units, about six of them, the top
// a whole tick above the largest value.
QValueAxis* wholeAxis(double max, const QString& title) {
    const double step = [max] {
        for (double scale = 1;; scale *= 10)
            for (const double m : {1.0, 2.0, 5.0})
                if (m * scale * 6 >= max)
                    return m * scale;
    }();
    const double top = std::max(step, std::ceil(max * 1.05 / step) * step);
    auto* axis = new QValueAxis;
    axis->setRange(0, top);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setMinorTickCount(0);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTitleText(title);
    return axis;
}

QValueAxis* countAxis(std::int64_t max, const QString& title = QStringLiteral("Chiamate")) {
    return wholeAxis(static_cast<double>(max), title);
}

// A legend's text in lines of about `width` characters, broken between words: legends cut what is
// longer than their room.
QString wrappedLegend(const QString& text, qsizetype width = 36) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines.append(line);
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines.append(line);
    for (QString& l : lines)
        l = l.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

} // namespace

QString shownVoce(const QString& voce) {
    return voce.isEmpty() ? kNotGiven : voce;
}

QString number(std::int64_t n) {
    return QLocale(QLocale::Italian, QLocale::Italy).toString(static_cast<qlonglong>(n));
}

QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    font.setPointSize(11);
    chart->setTitleFont(font);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(6, 6, 6, 6));
    return chart;
}

QChart* groupChart(const QString& title, const QList<StatsRow>& rows) {
    QChart* chart = newChart(title);
    auto* set = new QBarSet(QStringLiteral("Chiamate"));
    QStringList categories;
    std::int64_t max = 0;
    const qsizetype n = rows.size();
    for (qsizetype i = 0; i < n; ++i) {
        const StatsRow& r = rows[n - 1 - i];
        *set << static_cast<qreal>(r.figure.calls);
        QString label = shownVoce(r.voce);
        // A name has the room of a line beside its bar; the table and the tip show it whole.
        constexpr qsizetype kRoom = 48;
        if (label.size() > kRoom)
            label = label.left(kRoom - 1) + QChar(0x2026);
        // Categories must differ: two long texts cut alike keep apart by an invisible suffix.
        while (categories.contains(label))
            label += QChar(0x200B);
        categories.append(label);
        max = std::max(max, r.figure.calls);
    }
    auto* axisCategories = new QBarCategoryAxis;
    axisCategories->append(categories);
    QValueAxis* axisValues = countAxis(max);
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    chart->addSeries(series);
    chart->addAxis(axisCategories, Qt::AlignLeft);
    chart->addAxis(axisValues, Qt::AlignBottom);
    series->attachAxis(axisCategories);
    series->attachAxis(axisValues);
    chart->legend()->hide();
    QObject::connect(set, &QBarSet::hovered, chart, [rows](bool on, int index) {
        if (!on || index < 0 || index >= rows.size())
            return;
        const StatsRow& r = rows[rows.size() - 1 - index];
        tip(QStringLiteral("%1: %2 chiamate, durata media %3")
                .arg(shownVoce(r.voce), number(r.figure.calls), formatAverage(r.figure)));
    });
    return chart;
}

QChart* monthsChart(const QString& title, const QList<StatsMonth>& months) {
    QChart* chart = newChart(title);
    auto* in = new QBarSet(QStringLiteral("In entrata"));
    auto* out = new QBarSet(QStringLiteral("In uscita"));
    auto* other = new QBarSet(QStringLiteral("Altre"));
    auto* total = new QLineSeries;
    total->setName(QStringLiteral("Totale"));
    total->setPointsVisible(months.size() <= 36);
    std::int64_t max = 0;
    for (qsizetype i = 0; i < months.size(); ++i) {
        const StatsMonth& m = months[i];
        *in << static_cast<qreal>(m.incoming);
        *out << static_cast<qreal>(m.outgoing);
        *other << static_cast<qreal>(m.other);
        total->append(static_cast<qreal>(i), static_cast<qreal>(m.figure.calls));
        max = std::max(max, m.figure.calls);
    }
    in->setColor(QColor(0x2f, 0x73, 0x9b));
    out->setColor(QColor(0xe0, 0x8a, 0x2e));
    other->setColor(QColor(0xa0, 0xa8, 0xb0));
    total->setColor(QColor(0x24, 0x24, 0x24));
    auto* bars = new QStackedBarSeries;
    bars->append(in);
    bars->append(out);
    if (std::any_of(months.begin(), months.end(), [](const StatsMonth& m) { return m.other > 0; }))
        bars->append(other);
    else
        delete other;
    bars->setBarWidth(0.8);
    chart->addSeries(bars);
    chart->addSeries(total);

    // Months as "mm/aaaa" while they fit, otherwise the years under their months.
    auto* axisX = new QCategoryAxis;
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    const bool byYear = months.size() > 24;
    for (qsizetype i = 0; i < months.size(); ++i) {
        const QString& voce = months[i].voce; // "aaaa-mm"
        const bool lastOfGroup = !byYear || i + 1 == months.size() || months[i + 1].voce.left(4) != voce.left(4);
        if (lastOfGroup)
            axisX->append(byYear ? voce.left(4) : voce.mid(5) + QLatin1Char('/') + voce.left(4),
                          static_cast<qreal>(i) + 0.5);
    }
    axisX->setStartValue(-0.5);
    axisX->setRange(-0.5, std::max<qreal>(0.5, static_cast<qreal>(months.size()) - 0.5));
    if (!byYear && months.size() > 12)
        axisX->setLabelsAngle(-90);
    QValueAxis* axisY = countAxis(max);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    bars->attachAxis(axisX);
    bars->attachAxis(axisY);
    total->attachAxis(axisX);
    total->attachAxis(axisY);

    QObject::connect(bars, &QStackedBarSeries::hovered, chart, [months](bool on, int index, QBarSet* set) {
        if (!on || index < 0 || index >= months.size())
            return;
        const StatsMonth& m = months[index];
        tip(QStringLiteral("%1 — %2: %3 (totale %4)")
                .arg(m.voce, set->label(), number(static_cast<std::int64_t>(set->at(index))),
                     number(m.figure.calls)));
    });
    QObject::connect(total, &QLineSeries::hovered, chart, [months](const QPointF& point, bool on) {
        const int index = qRound(point.x());
        if (!on || index < 0 || index >= months.size())
            return;
        tip(QStringLiteral("%1: %2 chiamate").arg(months[index].voce, number(months[index].figure.calls)));
    });
    return chart;
}

QChart* outcomeChart(const QString& title, const QList<StatsRow>& esiti) {
    QChart* chart = newChart(title);
    const QList<StatsRow> rows = topRows(esiti, kTopGroups);
    std::int64_t all = 0;
    for (const StatsRow& r : rows)
        all += r.figure.calls;
    auto* series = new QPieSeries;
    QStringList legend;
    for (const StatsRow& r : rows) {
        const double share = all > 0 ? 100.0 * static_cast<double>(r.figure.calls) / static_cast<double>(all) : 0;
        const QString percent = QLocale(QLocale::Italian).toString(share, 'f', 1) + QLatin1Char('%');
        QPieSlice* slice = series->append(percent, static_cast<qreal>(r.figure.calls));
        slice->setLabelVisible(share >= 3.0);
        legend.append(wrappedLegend(QStringLiteral("%1 (%2)").arg(shownVoce(r.voce), percent)));
        QObject::connect(slice, &QPieSlice::hovered, chart, [slice, r, percent](bool on) {
            slice->setExploded(on);
            if (on)
                tip(QStringLiteral("%1: %2 chiamate (%3)").arg(shownVoce(r.voce), number(r.figure.calls), percent));
        });
    }
    series->setPieSize(0.7);
    chart->addSeries(series);
    chart->legend()->setAlignment(Qt::AlignRight);
    const QList<QLegendMarker*> markers = chart->legend()->markers(series);
    for (qsizetype i = 0; i < markers.size() && i < legend.size(); ++i)
        markers[i]->setLabel(legend[i]);
    return chart;
}

OperatorScale operatorScale(const QList<StatsRow>& rows) {
    OperatorScale scale;
    for (const StatsRow& r : rows) {
        scale.calls = std::max(scale.calls, r.figure.calls);
        scale.minutes = std::max(scale.minutes, r.figure.averageSeconds().value_or(0.0) / 60.0);
    }
    return scale;
}

QChart* operatorChart(const QString& title, const QList<StatsRow>& rows, const OperatorScale& scale) {
    QChart* chart = newChart(title);
    auto* calls = new QBarSet(QStringLiteral("Chiamate"));
    calls->setColor(QColor(0x2f, 0x73, 0x9b));
    auto* average = new QScatterSeries;
    average->setName(QStringLiteral("Durata media (minuti)"));
    average->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    average->setMarkerSize(9);
    average->setColor(QColor(0xe0, 0x8a, 0x2e));
    average->setBorderColor(QColor(0x80, 0x4a, 0x10));
    QStringList categories;
    const qsizetype n = rows.size();
    for (qsizetype i = 0; i < n; ++i) {
        const StatsRow& r = rows[n - 1 - i];
        *calls << static_cast<qreal>(r.figure.calls);
        if (const std::optional<double> seconds = r.figure.averageSeconds())
            average->append(*seconds / 60.0, static_cast<qreal>(i));
        QString label = shownVoce(r.voce);
        while (categories.contains(label))
            label += QChar(0x200B);
        categories.append(label);
    }
    auto* bars = new QHorizontalBarSeries;
    bars->append(calls);
    bars->setBarWidth(0.7);
    chart->addSeries(bars);
    chart->addSeries(average);
    auto* axisNames = new QBarCategoryAxis;
    axisNames->append(categories);
    QValueAxis* axisCalls = countAxis(scale.calls);
    QValueAxis* axisMinutes = wholeAxis(scale.minutes, QStringLiteral("Durata media (minuti)"));
    axisMinutes->setGridLineVisible(false);
    chart->addAxis(axisNames, Qt::AlignLeft);
    chart->addAxis(axisCalls, Qt::AlignBottom);
    chart->addAxis(axisMinutes, Qt::AlignTop);
    bars->attachAxis(axisNames);
    bars->attachAxis(axisCalls);
    average->attachAxis(axisNames);
    average->attachAxis(axisMinutes);
    const auto describe = [rows](int index) {
        if (index < 0 || index >= rows.size())
            return;
        const StatsRow& r = rows[rows.size() - 1 - index];
        tip(QStringLiteral("%1: %2 chiamate, durata media %3 (%4 durate non lette)")
                .arg(shownVoce(r.voce), number(r.figure.calls), formatAverage(r.figure), number(r.figure.unread)));
    };
    QObject::connect(calls, &QBarSet::hovered, chart, [describe](bool on, int index) {
        if (on)
            describe(index);
    });
    QObject::connect(average, &QScatterSeries::hovered, chart, [describe](const QPointF& point, bool on) {
        if (on)
            describe(qRound(point.y()));
    });
    return chart;
}

int operatorChartHeight(qsizetype operators) {
    return 150 + 24 * static_cast<int>(operators);
}

QChart* weekHourChart(const QString& title, const CallStats& stats) {
    QChart* chart = newChart(title);
    auto* series = new QStackedBarSeries;
    const QStringList& days = weekdayNames();
    static const QColor colours[7] = {QColor(0x1f, 0x4e, 0x79), QColor(0x2f, 0x73, 0x9b), QColor(0x4e, 0x9a, 0xc4),
                                      QColor(0x86, 0xbc, 0xdc), QColor(0xb8, 0xd6, 0xea), QColor(0xe0, 0x8a, 0x2e),
                                      QColor(0xc0, 0x50, 0x40)};
    std::int64_t max = 0;
    std::int64_t perHour[24] = {};
    for (int d = 0; d < 7; ++d) {
        auto* set = new QBarSet(days[d]);
        set->setColor(colours[d]);
        for (int h = 0; h < 24; ++h) {
            *set << static_cast<qreal>(stats.weekHour[d][h]);
            perHour[h] += stats.weekHour[d][h];
        }
        series->append(set);
    }
    for (std::int64_t n : perHour)
        max = std::max(max, n);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    for (int h = 0; h < 24; ++h)
        axisX->append(QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
    axisX->setTitleText(QStringLiteral("Ora del giorno"));
    QValueAxis* axisY = countAxis(max);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    chart->legend()->setAlignment(Qt::AlignRight);
    QObject::connect(series, &QStackedBarSeries::hovered, chart, [](bool on, int index, QBarSet* set) {
        if (on)
            tip(QStringLiteral("%1, ore %2: %3 chiamate")
                    .arg(set->label(), QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')),
                         number(static_cast<std::int64_t>(set->at(index)))));
    });
    return chart;
}

QImage renderChart(QChart* chart, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QGraphicsScene own;
    const bool shown = chart->scene() != nullptr;
    if (!shown)
        own.addItem(chart);
    const QRectF before = chart->geometry();
    chart->resize(QSizeF(size) / 2.0);
    if (chart->layout())
        chart->layout()->activate();
    painter.scale(2.0, 2.0);
    chart->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size) / 2.0), chart->geometry());
    painter.end();
    if (shown)
        chart->setGeometry(before);
    else
        own.removeItem(chart);
    return image;
}

} // namespace ombrisa::statcharts
