#include "ui/stats/Statistiche.h"

#include "ui/common/accessibility.h"

#include "core/dates/clock.h"
#include "core/dates/dates.h"
#include "core/records/archivepaths.h"
#include "core/storage/appfolder.h"
#include "report/layouts/statsreport.h"
#include "ui/common/guida.h"
#include "ui/reports/printerservice.h"
#include "ui/common/accessibility.h"
#include "ui/common/conventions.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/filechooser.h"
#include "ui/common/helptexts.h"
#include "ui/common/messageservice.h"
#include "ui/common/screen.h"
#include "ui/reports/printerservice.h"
#include "ui/stats/statcharts.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ombrisa {

using namespace statcharts;

struct TfrmStatistiche::Job {
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> count{0};
    CallStats result;
};

namespace {

QStandardItem* cell(const QString& text, bool right = false) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QList<QStandardItem*> figureCells(const QString& voce, const StatsFigure& f) {
    return {cell(voce), cell(number(f.calls), true), cell(number(f.minutes()), true),
            cell(formatAverage(f), true), cell(number(f.unread), true)};
}

const QStringList& figureHeader() {
    static const QStringList header{QStringLiteral("Voce"), QStringLiteral("Chiamate"), QStringLiteral("Minuti"),
                                    QStringLiteral("Durata media"), QStringLiteral("Durate non lette")};
    return header;
}

void fillRows(QStandardItemModel* model, const QString& first, const QList<StatsRow>& rows) {
    model->clear();
    QStringList header = figureHeader();
    header[0] = first;
    model->setHorizontalHeaderLabels(header);
    for (const StatsRow& r : rows)
        model->appendRow(figureCells(shownVoce(r.voce), r.figure));
}

} // namespace

QString TfrmStatistiche::pageTitle(Page page) {
    switch (page) {
    case Mesi:
        return QStringLiteral("Chiamate per mese");
    case Esiti:
        return QStringLiteral("Esito delle chiamate");
    case Gradi:
        return QStringLiteral("Grado di soddisfazione");
    case Operatori:
        return QStringLiteral("Chiamate e durata media per operatore");
    case Oggetti:
        return QStringLiteral("I dieci oggetti più frequenti");
    case GiorniOre:
        return QStringLiteral("Chiamate per giorno della settimana e ora");
    case PageCount:
        break;
    }
    return {};
}

TfrmStatistiche::TfrmStatistiche(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStatistiche"));
    setWindowTitle(QStringLiteral(" Ombrisa - Statistiche delle chiamate"));
    setStyleSheet(QStringLiteral(
        "#frmStatistiche { background: #eef3f8; }"
        "QGroupBox { font-weight: bold; color: #245a80; border: 1px solid #b8c9da; border-radius: 4px;"
        " margin-top: 10px; padding: 6px 8px 4px 8px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; }"
        "QLabel#lblTotale { color: #1f3b57; font-weight: bold; }"));
    applyScreenFormats();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    buildIntervalBar(this, column);

    lblTotale = new QLabel(this);
    lblTotale->setObjectName(QStringLiteral("lblTotale"));
    lblTotale->setWordWrap(true);
    markAsStatus(lblTotale);
    column->addWidget(lblTotale);

    tabGrafici = new QTabWidget(this);
    tabGrafici->setObjectName(QStringLiteral("tabGrafici"));
    tabGrafici->setAccessibleName(QStringLiteral("Grafici e tabelle"));
    static const char* const chartNames[PageCount] = {"grfMesi",      "grfEsiti",   "grfGradi",
                                                       "grfOperatori", "grfOggetti", "grfGiorniOre"};
    static const char* const tableNames[PageCount] = {"tblMesi",      "tblEsiti",   "tblGradi",
                                                       "tblOperatori", "tblOggetti", "tblGiorniOre"};
    static const char* const tabCaptions[PageCount] = {"Mesi", "Esiti", "Soddisfazione", "Operatori", "Oggetti",
                                                        "Giorni e ore"};
    for (int p = 0; p < PageCount; ++p) {
        auto* split = new QSplitter(p == GiorniOre ? Qt::Vertical : Qt::Horizontal, tabGrafici);
        split->setChildrenCollapsible(false);
        charts_[p] = new QChartView(split);
        charts_[p]->setObjectName(QLatin1String(chartNames[p]));
        charts_[p]->setRenderHint(QPainter::Antialiasing);
        charts_[p]->setMinimumSize(300, 200);
        charts_[p]->setChart(newChart(pageTitle(static_cast<Page>(p))));
        QWidget* chartSide = charts_[p];
        if (p == Operatori) {
            // Every operator has a row: with many, the chart grows and scrolls.
            auto* scroll = new QScrollArea(split);
            scroll->setObjectName(QStringLiteral("scrOperatori"));
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setWidget(charts_[p]);
            scroll->setFocusPolicy(Qt::NoFocus); // the chart view inside takes the focus
            chartSide = scroll;
        }
        models_[p] = new QStandardItemModel(this);
        tables_[p] = new QTableView(split);
        tables_[p]->setObjectName(QLatin1String(tableNames[p]));
        tables_[p]->setModel(models_[p]);
        tables_[p]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tables_[p]->setTabKeyNavigation(false); // Tab leaves the table (the arrows move in it)
        tables_[p]->setSelectionBehavior(QAbstractItemView::SelectRows);
        tables_[p]->setAlternatingRowColors(p != GiorniOre);
        tables_[p]->verticalHeader()->setVisible(p == GiorniOre);
        tables_[p]->verticalHeader()->setDefaultSectionSize(22);
        tables_[p]->setMinimumWidth(200);
        charts_[p]->setAccessibleName(QStringLiteral("Grafico: ") + QString::fromUtf8(tabCaptions[p]));
        charts_[p]->viewport()->setFocusPolicy(Qt::NoFocus); // the view takes the focus, not its drawing area
        tables_[p]->setAccessibleName(QStringLiteral("Tabella: ") + QString::fromUtf8(tabCaptions[p]));
        split->addWidget(chartSide);
        split->addWidget(tables_[p]);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        tabGrafici->addTab(split, QString::fromUtf8(tabCaptions[p]));
    }
    column->addWidget(tabGrafici, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](QPushButton** member, const char* name, const char* caption,
                                        const QString& hint) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setMinimumWidth(120);
        makeClickable(b);
        buttons->addWidget(b);
        *member = b;
    };
    button(&btnSalva, "btnSalva", "Salva grafico...",
           QStringLiteral("Salva il grafico visualizzato e la sua tabella come PDF o come immagine PNG."));
    button(&btnStampa, "btnStampa", "Stampa grafico",
           QStringLiteral("Stampa il grafico visualizzato e la sua tabella."));
    buttons->addStretch(1);
    button(&btnGuida, "btnGuida", "Guida", QStringLiteral("Visualizza la guida di questa schermata."));
    button(&btnEsci, "btnEsci", "Esci", QStringLiteral("Chiudi le statistiche."));
    column->addLayout(buttons);

    connect(btnSalva, &QPushButton::clicked, this, &TfrmStatistiche::btnSalvaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmStatistiche::btnStampaClick);
    connect(btnGuida, &QPushButton::clicked, this, &TfrmStatistiche::btnGuidaClick);
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::reject);

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &TfrmStatistiche::updateProgress);

    clearFigures();
    setBusy(false);
    maximiseWindow(this);
}

TfrmStatistiche::~TfrmStatistiche() {
    stopJob();
}

void TfrmStatistiche::buildIntervalBar(QWidget* parent, QVBoxLayout* column) {
    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    auto* from = new QGroupBox(QStringLiteral("Dal giorno"), parent);
    auto* to = new QGroupBox(QStringLiteral("Al giorno"), parent);
    bar->addWidget(from);
    bar->addWidget(to);
    buildIntervalBoxes(this, *this, {from, to, {nullptr, nullptr}, {}});

    auto* quick = new QGroupBox(QStringLiteral("Scelte rapide"), parent);
    auto* quickRow = new QHBoxLayout(quick);
    quickRow->setSpacing(4);
    const auto choice = [&](QPushButton** member, const char* name, const char* caption, QuickInterval which,
                            const QString& hint) {
        auto* b = new QPushButton(QString::fromUtf8(caption), quick);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setToolTip(hint);
        makeClickable(b);
        quickRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, which] { quickChoice(which); });
        *member = b;
    };
    choice(&btnQuestoMese, "btnQuestoMese", "Questo mese", QuickInterval::ThisMonth,
           QStringLiteral("Le chiamate del mese in corso."));
    choice(&btnMeseScorso, "btnMeseScorso", "Mese scorso", QuickInterval::LastMonth,
           QStringLiteral("Le chiamate del mese precedente."));
    choice(&btnQuestAnno, "btnQuestAnno", "Quest'anno", QuickInterval::ThisYear,
           QStringLiteral("Le chiamate dell'anno in corso."));
    choice(&btnUltimiDodici, "btnUltimiDodici", "Ultimi 12 mesi", QuickInterval::LastTwelveMonths,
           QStringLiteral("Le chiamate del mese in corso e degli undici precedenti."));
    choice(&btnTutto, "btnTutto", "Tutto", QuickInterval::Everything,
           QStringLiteral("Tutte le chiamate del registro (le date restano vuote)."));
    bar->addWidget(quick);

    auto* actions = new QVBoxLayout;
    actions->setSpacing(4);
    auto* actionRow = new QHBoxLayout;
    btnCalcola = new QPushButton(QStringLiteral("Calcola"), parent);
    btnCalcola->setObjectName(QStringLiteral("btnCalcola"));
    btnCalcola->setToolTip(QStringLiteral("Calcola le statistiche dell'intervallo indicato; con le date vuote, "
                                          "di tutto il registro."));
    btnCalcola->setDefault(true);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), parent);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setToolTip(QStringLiteral("Interrompe il calcolo in corso."));
    btnAnnulla->setAutoDefault(false);
    makeClickable(btnCalcola);
    makeClickable(btnAnnulla);
    actionRow->addWidget(btnCalcola);
    actionRow->addWidget(btnAnnulla);
    actions->addLayout(actionRow);
    prgCalcolo = new QProgressBar(parent);
    prgCalcolo->setObjectName(QStringLiteral("prgCalcolo"));
    prgCalcolo->setRange(0, 100);
    prgCalcolo->setTextVisible(true);
    prgCalcolo->setFixedHeight(18);
    QSizePolicy keep = prgCalcolo->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    prgCalcolo->setSizePolicy(keep);
    actions->addWidget(prgCalcolo);
    bar->addLayout(actions);
    bar->addStretch(1);
    column->addLayout(bar);

    connect(btnCalcola, &QPushButton::clicked, this, &TfrmStatistiche::btnCalcolaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmStatistiche::btnAnnullaClick);
}

void TfrmStatistiche::setInterval(const StatsInterval& interval) {
    showInterval(interval.from, interval.to);
}

void TfrmStatistiche::quickChoice(QuickInterval choice) {
    if (busy())
        return;
    setInterval(quickInterval(choice, clock().today()));
    btnCalcolaClick();
}

void TfrmStatistiche::btnCalcolaClick() {
    if (busy())
        return;
    const StatsIntervalCheck check = checkStatsInterval(intervalInput());
    if (const auto& refusal = check.check.refusal) {
        showIntervalRefusal(this, *refusal);
        return;
    }
    startJob(check.interval);
}

void TfrmStatistiche::btnAnnullaClick() {
    if (job_)
        job_->cancel = true;
}

bool TfrmStatistiche::busy() const {
    return thread_ != nullptr;
}

void TfrmStatistiche::startJob(const StatsInterval& interval) {
    auto job = std::make_shared<Job>();
    job_ = job;
    jobInterval_ = interval;
    const QString path = appPath(kChiamateFile);
    thread_ = QThread::create([job, path, interval] {
        job->result = computeCallStats(path, interval, [job](std::int64_t done, std::int64_t count) {
            job->done = done;
            job->count = count;
            return !job->cancel.load();
        });
    });
    thread_->setParent(this);
    connect(thread_, &QThread::finished, this, &TfrmStatistiche::jobFinished);
    setBusy(true);
    prgCalcolo->setValue(0);
    lblTotale->setText(QStringLiteral("Calcolo delle statistiche in corso..."));
    thread_->start(QThread::LowPriority);
    progressTimer_->start();
}

void TfrmStatistiche::stopJob() {
    if (!thread_)
        return;
    job_->cancel = true;
    thread_->wait();
}

void TfrmStatistiche::updateProgress() {
    if (!job_)
        return;
    const std::int64_t count = job_->count.load();
    if (count > 0)
        prgCalcolo->setValue(static_cast<int>(std::min<std::int64_t>(100, job_->done.load() * 100 / count)));
}

void TfrmStatistiche::jobFinished() {
    progressTimer_->stop();
    if (thread_) {
        thread_->deleteLater();
        thread_ = nullptr;
    }
    const std::shared_ptr<Job> job = std::move(job_);
    if (!job) {
        setBusy(false);
        return;
    }
    if (job->result.cancelled || !job->result.ok) {
        // The figures shown stay those of before: so do the boxes.
        if (computed_)
            setInterval(shownInterval_);
        setBusy(false);
        if (job->result.cancelled) {
            lblTotale->setText(computed_ ? QStringLiteral("Calcolo annullato: restano le statistiche di prima (%1).")
                                               .arg(intervalTitle(shownInterval_))
                                         : QStringLiteral("Calcolo annullato."));
        } else {
            lblTotale->setText(QString());
            showWarning(this, QStringLiteral("Attenzione: impossibile leggere il registro delle chiamate.\n\r\n\r%1")
                                  .arg(job->result.error));
        }
    } else {
        stats_ = std::move(job->result);
        shownInterval_ = jobInterval_;
        computed_ = true;
        setBusy(false); // after computed_: saving and printing are offered at once
        showFigures();
    }
}

void TfrmStatistiche::setBusy(bool running) {
    for (QWidget* w : std::initializer_list<QWidget*>{txtGiornoInizio, txtMeseInizio, txtAnnoInizio, txtGiornoFine,
                                                      txtMeseFine, txtAnnoFine, btnQuestoMese, btnMeseScorso,
                                                      btnQuestAnno, btnUltimiDodici, btnTutto, btnCalcola})
        w->setEnabled(!running);
    btnAnnulla->setEnabled(running);
    prgCalcolo->setVisible(running);
    btnSalva->setEnabled(!running && computed_);
    btnStampa->setEnabled(!running && computed_);
}

void TfrmStatistiche::clearFigures() {
    lblTotale->setText(QStringLiteral("Indicare l'intervallo (oppure lasciare vuote le date per tutto il registro) "
                                      "e fare clic su Calcola, o scegliere un intervallo fra le scelte rapide."));
}

void TfrmStatistiche::showFigures() {
    const CallStats& s = stats_;
    QString total = QStringLiteral("Totale delle chiamate, %1: %2; durata complessiva %3 minuti, durata media %4")
                        .arg(intervalTitle(shownInterval_), number(s.total.calls), number(s.total.minutes()),
                             formatAverage(s.total));
    if (s.total.unread > 0)
        total += QStringLiteral(" (%1 durate non lette escluse dalla media)").arg(number(s.total.unread));
    total += QLatin1Char('.');
    if (!s.undated.isEmpty())
        total += QStringLiteral(" %1 chiamate con una data illeggibile contano solo nel totale.")
                     .arg(number(s.undated.size()));
    announce(lblTotale, total);

    // Months.
    QStandardItemModel* m = models_[Mesi];
    m->clear();
    m->setHorizontalHeaderLabels({QStringLiteral("Mese"), QStringLiteral("In entrata"), QStringLiteral("In uscita"),
                                  QStringLiteral("Altre"), QStringLiteral("Chiamate"), QStringLiteral("Minuti"),
                                  QStringLiteral("Durate non lette")});
    for (const StatsMonth& month : s.months)
        m->appendRow({cell(month.voce), cell(number(month.incoming), true), cell(number(month.outgoing), true),
                      cell(number(month.other), true), cell(number(month.figure.calls), true),
                      cell(number(month.figure.minutes()), true), cell(number(month.figure.unread), true)});
    fillRows(models_[Esiti], QStringLiteral("Esito"), s.esito);
    fillRows(models_[Gradi], QStringLiteral("Grado"), s.grado);
    fillRows(models_[Operatori], QStringLiteral("Operatore"), s.operatore);
    fillRows(models_[Oggetti], QStringLiteral("Oggetto"), s.oggetto);

    // Weekday by hour: a heat map, the busier the darker.
    QStandardItemModel* g = models_[GiorniOre];
    g->clear();
    QStringList hours;
    for (int h = 0; h < 24; ++h)
        hours.append(QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
    hours.append(QStringLiteral("Totale"));
    g->setHorizontalHeaderLabels(hours);
    std::int64_t max = 0;
    for (const auto& day : s.weekHour)
        for (std::int64_t n : day)
            max = std::max(max, n);
    for (int d = 0; d < 7; ++d) {
        QList<QStandardItem*> row;
        for (int h = 0; h < 24; ++h) {
            const std::int64_t n = s.weekHour[d][h];
            QStandardItem* c = cell(number(n), true);
            const double share = max > 0 ? static_cast<double>(n) / static_cast<double>(max) : 0.0;
            const auto shade = [share](double depth) { return static_cast<float>(1.0 - depth * share); };
            c->setBackground(QColor::fromRgbF(shade(0.8), shade(0.55), shade(0.35)));
            c->setForeground(share > 0.55 ? QColor(Qt::white) : QColor(Qt::black));
            c->setToolTip(QStringLiteral("%1, ore %2: %3 chiamate").arg(weekdayNames()[d], hours[h], number(n)));
            row.append(c);
        }
        row.append(cell(number(s.giorno[d].figure.calls), true));
        g->appendRow(row);
    }
    g->setVerticalHeaderLabels(weekdayNames());

    for (int p = 0; p < PageCount; ++p) {
        tables_[p]->resizeColumnsToContents();
        if (p != GiorniOre) {
            // Every text whole; the table is made wide enough for its columns (fitTables).
            QHeaderView* header = tables_[p]->horizontalHeader();
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
            header->setStretchLastSection(true);
        }
    }
    const QString withInterval = QStringLiteral(" — ") + intervalTitle(shownInterval_);
    QChart* charts[PageCount] = {
        monthsChart(pageTitle(Mesi), s.months),
        outcomeChart(pageTitle(Esiti), s.esito),
        groupChart(pageTitle(Gradi), topRows(s.grado, kTopGroups)),
        operatorChart(pageTitle(Operatori), s.operatore, operatorScale(s.operatore)),
        groupChart(pageTitle(Oggetti), s.oggetto.mid(0, kTopGroups)),
        weekHourChart(pageTitle(GiorniOre), s),
    };
    for (int p = 0; p < PageCount; ++p) {
        charts[p]->setTitle(charts[p]->title() + withInterval);
        QChart* old = charts_[p]->chart();
        charts_[p]->setChart(charts[p]);
        delete old;
    }
    charts_[Operatori]->setMinimumHeight(operatorChartHeight(s.operatore.size()));
    fitTables();
}

void TfrmStatistiche::fitTables() {
    for (int p = 0; p < PageCount; ++p) {
        QTableView* table = tables_[p];
        auto* split = qobject_cast<QSplitter*>(table->parentWidget());
        if (!split || split->orientation() != Qt::Horizontal)
            continue;
        // The table as wide as its columns (up to three fifths of the page), so no text is cut.
        int wanted = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width() + 4;
        if (table->verticalHeader()->isVisible())
            wanted += table->verticalHeader()->width();
        for (int c = 0; c < table->model()->columnCount(); ++c)
            wanted += table->horizontalHeader()->sectionSize(c);
        const int total = std::max(split->width(), tabGrafici->width());
        const int tableWidth = std::clamp(wanted, table->minimumWidth(), total * 3 / 5);
        split->setSizes({total - tableWidth - split->handleWidth(), tableWidth});
    }
}

QList<QStringList> TfrmStatistiche::tableRows(Page page) const {
    const QStandardItemModel* m = models_[page];
    QList<QStringList> rows;
    QStringList header;
    const bool named = page == GiorniOre;
    if (named)
        header.append(QStringLiteral("Giorno"));
    for (int c = 0; c < m->columnCount(); ++c)
        header.append(m->headerData(c, Qt::Horizontal).toString());
    rows.append(header);
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        if (named)
            row.append(m->headerData(r, Qt::Vertical).toString());
        for (int c = 0; c < m->columnCount(); ++c)
            row.append(m->item(r, c) ? m->item(r, c)->text() : QString());
        rows.append(row);
    }
    return rows;
}

QString TfrmStatistiche::printTitle() const {
    const auto page = static_cast<Page>(std::clamp(tabGrafici->currentIndex(), 0, PageCount - 1));
    return pageTitle(page) + QStringLiteral(", ") + intervalTitle(shownInterval_);
}

QList<QImage> TfrmStatistiche::chartImages(Page page) const {
    const QSize size = report::statsChartPictureSize();
    const QList<StatsRow>& operatori = stats_.operatore;
    if (page != Operatori || operatori.size() <= kOperatorsPerPicture)
        return {renderChart(charts_[page]->chart(), size)};
    // Many operators: parts of equal size on the same axes, each with a row per operator.
    const qsizetype parts = (operatori.size() + kOperatorsPerPicture - 1) / kOperatorsPerPicture;
    const qsizetype each = (operatori.size() + parts - 1) / parts;
    const OperatorScale scale = operatorScale(operatori);
    QList<QImage> images;
    for (qsizetype first = 0; first < operatori.size(); first += each) {
        const qsizetype last = std::min(operatori.size(), first + each);
        std::unique_ptr<QChart> chart(operatorChart(pageTitle(Operatori), operatori.mid(first, last - first), scale));
        chart->setTitle(QStringLiteral("%1 — %2 (operatori da %3 a %4 di %5)")
                            .arg(pageTitle(Operatori), intervalTitle(shownInterval_), number(first + 1), number(last),
                                 number(operatori.size())));
        images.append(renderChart(chart.get(), size));
    }
    return images;
}

QImage TfrmStatistiche::chartPicture(Page page) const {
    QSize size = report::statsChartPictureSize();
    if (page == Operatori)
        size.setHeight(std::max(size.height(), 2 * operatorChartHeight(stats_.operatore.size())));
    return renderChart(charts_[page]->chart(), size);
}

void TfrmStatistiche::btnSalvaClick() {
    if (!computed_ || busy())
        return;
    const auto page = static_cast<Page>(std::clamp(tabGrafici->currentIndex(), 0, PageCount - 1));
    const QString suggested = appPath(QStringLiteral("Statistiche - %1.pdf").arg(pageTitle(page)));
    const QString path =
        fileChooser().saveFile(this, QStringLiteral("Salva il grafico"), suggested,
                               QStringLiteral("Documento PDF (*.pdf);;Immagine PNG (*.png)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    const QString title = printTitle();
    if (QFileInfo(path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0) {
        QSaveFile file(path);
        const QImage image = chartPicture(page);
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
            showWarning(this, QStringLiteral("Attenzione: non è stato possibile scrivere il file %1.")
                                  .arg(QDir::toNativeSeparators(path)));
            return;
        }
        showInformation(this, QStringLiteral("Il grafico è stato salvato nel file %1.")
                                  .arg(QDir::toNativeSeparators(path)));
        return;
    }
    const report::OutputResult result = printerService().writePdf(
        report::prepareStatsChart(title, chartImages(page), report::statsTableLines(tableRows(page)), clock().now()),
        path,
        {title, QStringLiteral("Statistiche delle chiamate"), QStringLiteral("Ombrisa"), QStringLiteral("Ombrisa")});
    if (!result.done()) {
        showWarning(this, result.message);
        return;
    }
    showInformation(this,
                    QStringLiteral("Il grafico è stato salvato nel file %1.").arg(QDir::toNativeSeparators(path)));
}

void TfrmStatistiche::btnStampaClick() {
    if (!computed_ || busy())
        return;
    const auto page = static_cast<Page>(std::clamp(tabGrafici->currentIndex(), 0, PageCount - 1));
    const report::OutputResult result = printerService().print(
        report::prepareStatsChart(printTitle(), chartImages(page), report::statsTableLines(tableRows(page)),
                                  clock().now()),
        this);
    if (result.failed())
        showWarning(this, result.message);
}

void TfrmStatistiche::btnGuidaClick() {
    showHelp(this, kHelpStatisticheTitle, helpStatistiche());
}

void TfrmStatistiche::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous() || computed_ || busy())
        return;
    // A first look: the current year, computed at once (the screen stays usable meanwhile).
    setInterval(quickInterval(QuickInterval::ThisYear, clock().today()));
    btnCalcolaClick();
}

void TfrmStatistiche::closeEvent(QCloseEvent* event) {
    stopJob();
    QDialog::closeEvent(event);
}

void TfrmStatistiche::reject() {
    stopJob();
    QDialog::reject();
}

void openStatistiche(QWidget* caller) {
    execDialog(new TfrmStatistiche(caller));
}

} // namespace ombrisa
