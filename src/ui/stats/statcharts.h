#pragma once

// The charts of the call statistics screen (Statistiche.h): one builder per page, each making a new
// QChart the caller owns, with its tips on hover, from core's figures; and the drawing of a chart into
// a picture for paper and picture files.

#include "core/stats/callstats.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <cstdint>

class QChart;

namespace ombrisa::statcharts {

// The chart pages show at most this many groups; the table beside them lists every one.
constexpr int kTopGroups = 10;
// On paper at most this many operators share a picture; more come in parts of equal size.
constexpr int kOperatorsPerPicture = 15;

// A group as the charts and tables name it: "(non indicato)" for an empty text.
QString shownVoce(const QString& voce);
// A count in the Italian form ("1.234").
QString number(std::int64_t n);

// An empty chart in the screen's style: bold title, no animation, the legend below.
QChart* newChart(const QString& title);
// A chart of one value per group: horizontal bars, the first group on top, the names beside them (under
// vertical bars long names were cut to the width of a bar).
QChart* groupChart(const QString& title, const QList<StatsRow>& rows);
// Every month a bar of its incoming, outgoing and other calls, and a line through the totals.
QChart* monthsChart(const QString& title, const QList<StatsMonth>& months);
// The pie of the outcomes: each slice's share beside it, the outcomes whole in the legend.
QChart* outcomeChart(const QString& title, const QList<StatsRow>& esiti);

// The operators' scale: the most calls and the longest average (minutes) of all of them, so that every
// part of a chart printed in parts has the same axes.
struct OperatorScale {
    std::int64_t calls = 0;
    double minutes = 0;
};
OperatorScale operatorScale(const QList<StatsRow>& rows);
// Every operator a horizontal bar, the most calls on top, the name whole beside it; a square read on the
// top axis marks the operator's average duration.
QChart* operatorChart(const QString& title, const QList<StatsRow>& rows, const OperatorScale& scale);
// The height in pixels an operator chart needs to keep a readable row for each of `operators`.
int operatorChartHeight(qsizetype operators);

// The calls of each weekday by hour of the day, stacked.
QChart* weekHourChart(const QString& title, const CallStats& stats);

// The chart drawn into a picture of `size`, laid out again at half its pixels so that texts keep their
// size on paper (the picture is printed at 200 dots per inch).
QImage renderChart(QChart* chart, QSize size);

} // namespace ombrisa::statcharts
