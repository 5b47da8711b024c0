#include "platform/report/Report.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace report {

namespace {

// Texts are measured at the resolution the printers and PDF files are drawn at, so a wrapped text takes the
// same lines on paper as in the model.
constexpr double kMeasureDpi = 1200;

QFontMetricsF metricsAtPrintResolution(const QFont& font)
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return image;
    }();
    return QFontMetricsF(font, &device);
}

double wrappedHeightMm(const QFontMetricsF& metrics, double widthMm, const QString& text)
{
    const double widthPx = widthMm * kMeasureDpi / 25.4;
    return metrics.boundingRect(QRectF(0, 0, widthPx, 1e7), Qt::TextWordWrap, text).height() * 25.4 / kMeasureDpi;
}

// The width a one-line text may take inside its band: it overflows its element on the side its alignment
// leaves open, up to the band's edge.
double roomInBand(const Item& item, double bandWidth)
{
    if (item.alignment & Qt::AlignRight)
        return item.rect.right();
    if (item.alignment & Qt::AlignHCenter)
        return 2 * std::min(item.rect.center().x(), bandWidth - item.rect.center().x());
    return bandWidth - item.rect.left();
}

// A font's metrics at print resolution and the widths of the texts measured in it, each text once per report:
// shaping is the dearest part of a layout, and a booklet repeats the branch's lines and the captions on every
// coupon. The metrics are kept too, so the font is matched to its face once rather than on every measure.
class FontWidths {
public:
    explicit FontWidths(const QFont& font) : metrics_(metricsAtPrintResolution(font)) { letters_.fill(-1); }

    double advance(const QString& text)
    {
        const auto known = known_.constFind(text);
        if (known != known_.constEnd())
            return *known;
        return *known_.insert(text, metrics_.horizontalAdvance(text));
    }

    // Whether a one-line text fits the width. Most texts of a layout fit with room to spare, and the sum of their
    // letters' own widths says so without shaping them: kerning and ligatures mostly narrow Latin text, and never
    // widen it by a tenth. A text near its edge, or with a letter past Latin-1 or a control, is measured shaped.
    bool fits(const QString& text, double widthPx)
    {
        const double letters = lettersWidth(text);
        return (letters >= 0 && letters <= widthPx * 0.9) || advance(text) <= widthPx;
    }

    double heightMm(double widthMm, const QString& text) const { return wrappedHeightMm(metrics_, widthMm, text); }

private:
    // -1 when a letter is past Latin-1 or is not printed as itself (a tab takes the room up to its stop).
    double lettersWidth(const QString& text)
    {
        double sum = 0;
        for (const QChar c : text) {
            if (c.unicode() >= letters_.size() || !c.isPrint())
                return -1;
            double& width = letters_[c.unicode()];
            if (width < 0)
                width = metrics_.horizontalAdvance(c);
            sum += width;
        }
        return sum;
    }

    QFontMetricsF metrics_;
    QHash<QString, double> known_;
    std::array<double, 256> letters_;
};

// The longest beginning of a one-line text that fits the width: what does not fit is cut, never printed past
// its element (and so past the page).
QString cutToWidth(FontWidths& widths, double widthMm, QString text)
{
    const double widthPx = widthMm * kMeasureDpi / 25.4;
    if (widths.fits(text, widthPx))
        return text;
    while (!text.isEmpty() && widths.advance(text) > widthPx)
        text.chop(1);
    return text;
}

// Whether a text fits the width on one line, each of its lines when it has several.
bool fitsOneLine(FontWidths& widths, double widthMm, const QString& text)
{
    const double widthPx = widthMm * kMeasureDpi / 25.4;
    for (const QString& line : text.split('\n'))
        if (!widths.fits(line, widthPx))
            return false;
    return true;
}

// The bands of titles, headings and totals: a caption of several words wider than its box wraps in it rather than
// run into its neighbour or lose its end. A detail keeps its own choice (Element::wrap), and a page footer its
// height.
bool wrapsWhenWide(BandKind kind)
{
    return kind != BandKind::Detail && kind != BandKind::Child && kind != BandKind::PageFooter;
}

}  // namespace

// Where each field stands in a record: the source's names matched without regard to case, each spelling a report
// asks for found once. Of equal names the last column answers.
class Columns {
public:
    explicit Columns(QStringList names) : names_(std::move(names)) {}
    // -1 when the source has no such field.
    int of(const QString& name) const
    {
        const auto known = known_.constFind(name);
        if (known != known_.constEnd())
            return *known;
        int column = int(names_.size()) - 1;
        while (column >= 0 && names_.at(column).compare(name, Qt::CaseInsensitive) != 0)
            --column;
        known_.insert(name, column);
        return column;
    }

private:
    QStringList names_;
    mutable QHash<QString, int> known_;
};

double textWidthMm(const QFont& font, const QString& text)
{
    return metricsAtPrintResolution(font).horizontalAdvance(text) * 25.4 / kMeasureDpi;
}

double textHeightMm(const QFont& font, double widthMm, const QString& text)
{
    return wrappedHeightMm(metricsAtPrintResolution(font), widthMm, text);
}

QVariant Context::field(const QString& name) const
{
    if (!record_ || record_->isEmpty())
        return {};
    const int column = columns_->of(name);
    if (column < 0)
        throw std::invalid_argument("report field not in the source: " + name.toStdString());
    return record_->at(column);
}

QString Context::text(const QString& name, const QString& mask) const
{
    return formatValue(field(name), mask, separators_);
}

db::Money Context::money(const QString& total) const { return db::Money::fromCents(integer(total)); }

namespace {

qint64 totalOf(const QHash<QString, qint64>* totals, const QString& total)
{
    if (totals) {
        const auto it = totals->constFind(total);
        if (it != totals->constEnd())
            return *it;
    }
    throw std::invalid_argument("report total not declared: " + total.toStdString());
}

}  // namespace

qint64 Context::integer(const QString& total) const { return totalOf(totals_, total); }

qint64 Context::pageInteger(const QString& total) const { return totalOf(pageTotals_, total); }

Element& Band::text(const QRectF& rect, const QString& text)
{
    Element& e = expr(rect, [text](const Context&) { return text; });
    e.caption_ = true;
    return e;
}

Element& Band::field(const QRectF& rect, const QString& name, const QString& mask)
{
    return expr(rect, [name, mask](const Context& c) { return c.text(name, mask); });
}

Element& Band::expr(const QRectF& rect, TextOf value)
{
    Element& e = elements_.emplace_back();
    e.kind_ = ItemKind::Text;
    e.rect_ = rect;
    e.value_ = std::move(value);
    return e;
}

Element& Band::line(const QRectF& rect)
{
    Element& e = elements_.emplace_back();
    e.kind_ = ItemKind::Line;
    e.rect_ = rect;
    return e;
}

Element& Band::box(const QRectF& rect)
{
    Element& e = elements_.emplace_back();
    e.kind_ = ItemKind::Rect;
    e.rect_ = rect;
    return e;
}

Element& Band::image(const QRectF& rect, const QImage& image)
{
    Element& e = elements_.emplace_back();
    e.kind_ = ItemKind::Image;
    e.rect_ = rect;
    e.image_ = std::make_shared<const QImage>(image);
    return e;
}

Band& Band::child(double height)
{
    children_.push_back(std::make_unique<Band>(BandKind::Child, height));
    return *children_.back();
}

Band& Group::header(double height)
{
    if (!header_)
        header_ = std::make_unique<Band>(BandKind::GroupHeader, height);
    return header_->height(height);
}

Band& Group::footer(double height)
{
    if (!footer_)
        footer_ = std::make_unique<Band>(BandKind::GroupFooter, height);
    return footer_->height(height);
}

Band& Report::band(std::unique_ptr<Band>& slot, BandKind kind, double height)
{
    if (!slot)
        slot = std::make_unique<Band>(kind, height);
    return slot->height(height);
}

Group& Report::group(std::function<QVariant(const Context&)> key)
{
    groups_.push_back(std::make_unique<Group>(std::move(key)));
    return *groups_.back();
}

Group& Report::group(const QString& field)
{
    return group([field](const Context& c) { return c.field(field); });
}

void Report::sumMoney(const QString& total, const QString& field)
{
    totals_.push_back({total, TotalKind::Money, field});
}

void Report::sumInteger(const QString& total, const QString& field)
{
    totals_.push_back({total, TotalKind::Integer, field});
}

void Report::count(const QString& total) { totals_.push_back({total, TotalKind::Count, {}}); }

// Lays the bands of one report out into pages, record by record.
class Layout {
public:
    explicit Layout(const Report& r) : r_(r) {}
    PageModel run(DataSource& source);

private:
    using Record = QVariantList;
    using Totals = QHash<QString, qint64>;
    // A band's items relative to its top-left corner, and the height it takes.
    struct Built {
        QList<Item> items;
        double height = 0;
    };

    Context context(const Record& record, const Totals& totals) const;
    // A text that wrapped in its box because its one line was wider: where it was and how much taller it became.
    struct Grown {
        qsizetype item;
        double top;
        double bottom;
        double growth;
    };
    Built build(const Band& b, const Context& c) const;
    static void pushDown(Built& built, const std::vector<Grown>& grown);
    double bandWidth(const Band& b) const;
    void put(Built built, double x, double y);
    // What an element keeps across records: its font and the font's widths, and its last text with the room it
    // had and what of it fitted, so a text that repeats on every record is measured once.
    struct ElementState {
        QFont font;
        FontWidths* widths = nullptr;
        QString text;
        double room = -1;
        QString fitted;
    };
    // The states of a band's elements, in the order of its elements.
    std::vector<ElementState>& statesOf(const Band& b) const;
    FontWidths& widthsOf(const QFont& font) const;
    void place(const Band& b, const Record& record, const Totals& totals);
    void placeFixed(const Band& b, const Record& record, const Totals& totals);
    void placeCell(const Band& b, const Record& record, const Totals& totals);
    void closeRow();
    void startPage(const Record& record);
    void endPage(bool last);
    // Adds the record's amounts to each of the totals.
    void accumulate(const Record& record, const std::vector<Totals*>& into);
    Record snapshot(const DataSource& source) const;
    static bool onThisPage(OnPages rule, int page, bool last);

    const Report& r_;
    PageModel model_;
    std::unique_ptr<Columns> columns_;
    int width_ = 0;
    // The column each total adds up; -1 when the source has none of its name.
    std::vector<int> totalColumns_;
    mutable QHash<QFont, std::shared_ptr<FontWidths>> widths_;
    mutable QHash<const Band*, std::vector<ElementState>> states_;
    QDateTime printedAt_;
    QRectF content_;
    double bottom_ = 0;
    double columnWidth_ = 0;
    int page_ = 0;
    double y_ = 0;
    // Nothing but the page's headers has printed on it yet: a band that does not fit goes here anyway.
    bool atTop_ = true;
    int column_ = 0;
    double rowHeight_ = 0;
    // Groups whose header has printed and whose footer has not: the ones a new page reprints.
    int open_ = 0;
    Totals zero_;
    Totals overall_;
    std::vector<Totals> groupTotals_;
    // Of the records whose detail printed on the current page.
    Totals pageTotals_;
    Record lastRecord_;
};

Context Layout::context(const Record& record, const Totals& totals) const
{
    Context c;
    c.record_ = &record;
    c.columns_ = columns_.get();
    c.totals_ = &totals;
    c.pageTotals_ = &pageTotals_;
    c.page_ = page_;
    c.printedAt_ = printedAt_;
    c.separators_ = r_.separators.value_or(db::programSeparators());
    return c;
}

Layout::Built Layout::build(const Band& b, const Context& c) const
{
    Built out;
    out.height = b.height_;
    out.items.reserve(qsizetype(b.elements_.size()));
    std::vector<ElementState>& states = statesOf(b);
    std::vector<Grown> grown;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const Element& e = b.elements_[i];
        if (e.showIf_ && !e.showIf_(c))
            continue;
        ElementState& state = states[i];
        // Made whole at once: a default font, then replaced, costs more than the rest of the item.
        Item item{e.kind_, b.kind_, b.name_, e.rect_, QString(), state.font, e.alignment_, e.wrap_, e.image_, e.pen_,
                  e.color_};
        if (e.kind_ == ItemKind::Text)
            item.text = e.value_(c);
        if (e.fitText_)
            item.rect.setWidth(std::max(item.rect.width(), state.widths->advance(item.text) * 25.4 / kMeasureDpi));
        // Nothing reaches past the band's width, which ends at the right margin (or at its label column).
        item.rect.setRight(std::max(item.rect.left(), std::min(item.rect.right(), bandWidth(b))));
        if (e.caption_ && wrapsWhenWide(b.kind_) && !e.wrap_ && item.rect.width() > 0
            && item.text.contains(' ') && !fitsOneLine(*state.widths, item.rect.width(), item.text)) {
            const double needed = state.widths->heightMm(item.rect.width(), item.text);
            grown.push_back({out.items.size(), item.rect.top(), item.rect.bottom(), std::max(0.0, needed - item.rect.height())});
            item.wrap = true;
            item.rect.setHeight(std::max(item.rect.height(), needed));
        }
        else if (e.kind_ == ItemKind::Text) {
            if (!e.wrap_) {
                const double room = roomInBand(item, bandWidth(b));
                if (room != state.room || item.text != state.text) {
                    state.text = item.text;
                    state.room = room;
                    state.fitted = cutToWidth(*state.widths, room, item.text);
                }
                item.text = state.fitted;
            }
            else if (b.stretch_) {
                const double needed = state.widths->heightMm(item.rect.width(), item.text);
                item.rect.setHeight(std::max(item.rect.height(), needed));
                out.height = std::max(out.height, item.rect.bottom());
            }
        }
        out.items << std::move(item);
    }
    pushDown(out, grown);
    return out;
}

// What stands under a text that grew is moved down by its growth (what reaches under it from above is stretched),
// and the band grows with it: a heading that wraps never prints over the titles or the rule under it.
void Layout::pushDown(Built& built, const std::vector<Grown>& grown)
{
    if (grown.empty())
        return;
    constexpr double kTolerance = 1e-6;
    // The growth of everything below a height: the largest a growing text under another growing one adds to it.
    std::vector<double> moved(grown.size(), 0);
    const auto shiftAt = [&](double y) {
        double shift = 0;
        for (std::size_t g = 0; g < grown.size(); ++g)
            if (grown[g].bottom <= y + kTolerance)
                shift = std::max(shift, moved[g] + grown[g].growth);
        return shift;
    };
    for (std::size_t g = 0; g < grown.size(); ++g)
        moved[g] = shiftAt(grown[g].top);
    std::vector<bool> isGrown(built.items.size(), false);
    for (std::size_t g = 0; g < grown.size(); ++g)
        isGrown[grown[g].item] = true;
    for (std::size_t i = 0; i < std::size_t(built.items.size()); ++i) {
        QRectF& r = built.items[qsizetype(i)].rect;
        const double top = r.top() + shiftAt(r.top());
        const double bottom = isGrown[i] ? top + r.height() : r.bottom() + shiftAt(r.bottom());
        r.setTop(top);
        r.setBottom(std::max(top, bottom));
    }
    built.height += shiftAt(built.height);
}

double Layout::bandWidth(const Band& b) const
{
    return b.kind_ == BandKind::Detail || b.kind_ == BandKind::Child ? columnWidth_ : content_.width();
}

void Layout::put(Built built, double x, double y)
{
    // Moved one by one: a list of items appended whole would copy each (a font cannot be moved, so Qt does not
    // move an item it might fail to).
    QList<Item>& items = model_.pages.last().items;
    for (Item& item : built.items) {
        item.rect.translate(x, y);
        items.emplaceBack(std::move(item));
    }
}

std::vector<Layout::ElementState>& Layout::statesOf(const Band& b) const
{
    auto states = states_.find(&b);
    if (states == states_.end()) {
        std::vector<ElementState> made;
        made.reserve(b.elements_.size());
        for (const Element& e : b.elements_) {
            QFont f = r_.font;
            if (e.points_ > 0)
                f.setPointSizeF(e.points_);
            f.setBold(e.bold_);
            f.setItalic(e.italic_);
            made.push_back(ElementState{f, &widthsOf(f), {}, -1, {}});
        }
        states = states_.insert(&b, std::move(made));
    }
    return *states;
}

FontWidths& Layout::widthsOf(const QFont& font) const
{
    std::shared_ptr<FontWidths>& widths = widths_[font];
    if (!widths)
        widths = std::make_shared<FontWidths>(font);
    return *widths;
}

bool Layout::onThisPage(OnPages rule, int page, bool last)
{
    switch (rule) {
    case OnPages::Every: return true;
    case OnPages::First: return page == 1;
    case OnPages::Last: return last;
    }
    return true;
}

// A band in the flow: it goes to the next page when it does not fit, then its children follow it.
void Layout::place(const Band& b, const Record& record, const Totals& totals)
{
    if (b.printIf_ && !b.printIf_(context(record, totals)))
        return;
    if (b.kind_ == BandKind::Detail && r_.page.columns > 1) {
        placeCell(b, record, totals);
        return;
    }
    closeRow();
    if (b.newPage_ && !atTop_) {
        endPage(false);
        startPage(record);
    }
    Built built = build(b, context(record, totals));
    if (y_ + built.height > bottom_ + 1e-9 && !atTop_) {
        endPage(false);
        startPage(record);
        built = build(b, context(record, totals));
    }
    const double top = y_;
    y_ += built.height;
    put(std::move(built), content_.left(), top);
    atTop_ = false;
    for (const auto& child : b.children_)
        place(*child, record, totals);
}

// A band at the top of a page: no page break, whatever its height.
void Layout::placeFixed(const Band& b, const Record& record, const Totals& totals)
{
    const Context c = context(record, totals);
    if (b.printIf_ && !b.printIf_(c))
        return;
    Built built = build(b, c);
    const double top = y_;
    y_ += built.height;
    put(std::move(built), content_.left(), top);
    for (const auto& child : b.children_)
        placeFixed(*child, record, totals);
}

// One label of a sheet: the detail and its children stacked in one column of the current row.
void Layout::placeCell(const Band& b, const Record& record, const Totals& totals)
{
    const Context c = context(record, totals);
    Built cell = build(b, c);
    for (const auto& child : b.children_) {
        if (child->printIf_ && !child->printIf_(c))
            continue;
        Built part = build(*child, c);
        for (Item& item : part.items) {
            item.rect.translate(0, cell.height);
            cell.items.emplaceBack(std::move(item));
        }
        cell.height += part.height;
    }
    if (column_ == 0 && y_ + cell.height > bottom_ + 1e-9 && !atTop_) {
        endPage(false);
        startPage(record);
    }
    rowHeight_ = std::max(rowHeight_, cell.height);
    put(std::move(cell), content_.left() + column_ * (columnWidth_ + r_.page.columnSpacing), y_);
    atTop_ = false;
    if (++column_ == r_.page.columns)
        closeRow();
}

void Layout::closeRow()
{
    if (column_ == 0)
        return;
    y_ += rowHeight_;
    column_ = 0;
    rowHeight_ = 0;
}

void Layout::startPage(const Record& record)
{
    model_.pages.append(Page{});
    ++page_;
    pageTotals_ = zero_;
    y_ = content_.top();
    if (r_.pageHeader_ && onThisPage(r_.pageHeader_->onPages_, page_, false))
        placeFixed(*r_.pageHeader_, record, overall_);
    if (page_ == 1 && r_.title_)
        placeFixed(*r_.title_, record, overall_);
    if (r_.columnHeader_)
        placeFixed(*r_.columnHeader_, record, overall_);
    for (int level = 0; level < open_; ++level) {
        const Group& g = *r_.groups_[level];
        if (g.reprint_ && g.header_)
            placeFixed(*g.header_, record, groupTotals_[level]);
    }
    atTop_ = true;
}

void Layout::endPage(bool last)
{
    closeRow();
    const Band* footer = r_.pageFooter_.get();
    if (!footer || !onThisPage(footer->onPages_, page_, last))
        return;
    const Context c = context(lastRecord_, overall_);
    if (footer->printIf_ && !footer->printIf_(c))
        return;
    put(build(*footer, c), content_.left(), content_.bottom() - footer->height_);
}

void Layout::accumulate(const Record& record, const std::vector<Totals*>& into)
{
    for (std::size_t i = 0; i < r_.totals_.size(); ++i) {
        const Report::Total& t = r_.totals_[i];
        qint64 amount = 1;
        if (t.kind == Report::TotalKind::Money)
            amount = db::Money::fromVariant(record.value(totalColumns_[i])).cents();
        else if (t.kind == Report::TotalKind::Integer)
            amount = record.value(totalColumns_[i]).toLongLong();
        for (Totals* totals : into)
            (*totals)[t.name] += amount;
    }
}

Layout::Record Layout::snapshot(const DataSource& source) const
{
    Record r;
    r.reserve(width_);
    for (int column = 0; column < width_; ++column)
        r.append(source.value(column));
    return r;
}

PageModel Layout::run(DataSource& source)
{
    const PageSetup& setup = r_.page;
    model_.paper = setup.paper;
    model_.orientation = setup.orientation;
    model_.documentName = r_.documentName;
    const QSizeF portrait = QPageSize(setup.paper).size(QPageSize::Millimeter);
    model_.size = setup.orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
    content_ = QRectF(QPointF(0, 0), model_.size).marginsRemoved(setup.margins);
    bottom_ = content_.bottom() - (r_.pageFooter_ ? r_.pageFooter_->height_ : 0);
    const int columns = std::max(1, setup.columns);
    columnWidth_ = (content_.width() - (columns - 1) * setup.columnSpacing) / columns;
    printedAt_ = r_.printedAt.isValid() ? r_.printedAt : QDateTime::currentDateTime();

    bool more = source.first();
    if (!more && r_.skipWhenEmpty)
        return model_;
    const QStringList names = source.fieldNames();
    width_ = int(names.size());
    columns_ = std::make_unique<Columns>(names);
    for (const Report::Total& t : r_.totals_)
        totalColumns_.push_back(columns_->of(t.field));
    for (const Report::Total& t : r_.totals_)
        zero_.insert(t.name, 0);
    overall_ = zero_;
    pageTotals_ = zero_;
    groupTotals_.assign(r_.groups_.size(), zero_);
    std::vector<Totals*> running{&overall_};
    for (Totals& g : groupTotals_)
        running.push_back(&g);

    const int levels = int(r_.groups_.size());
    QVariantList previousKeys;
    bool started = false;
    startPage(more ? snapshot(source) : Record());
    while (more) {
        const Record current = snapshot(source);
        QVariantList keys;
        for (const auto& g : r_.groups_)
            keys << g->key_(context(current, overall_));
        int changed = 0;
        if (started) {
            while (changed < levels && keys[changed] == previousKeys[changed])
                ++changed;
            for (int level = levels - 1; level >= changed; --level) {
                if (r_.groups_[level]->footer_)
                    place(*r_.groups_[level]->footer_, lastRecord_, groupTotals_[level]);
                open_ = level;
            }
        }
        for (int level = changed; level < levels; ++level) {
            groupTotals_[level] = zero_;
            open_ = level;
            if (r_.groups_[level]->header_)
                place(*r_.groups_[level]->header_, current, groupTotals_[level]);
            open_ = level + 1;
        }
        accumulate(current, running);
        if (r_.detail_)
            place(*r_.detail_, current, overall_);
        // After the detail, which may have started a new page: the record counts on the page it printed on.
        accumulate(current, {&pageTotals_});
        lastRecord_ = current;
        previousKeys = keys;
        started = true;
        more = source.next();
    }
    for (int level = started ? levels - 1 : -1; level >= 0; --level) {
        if (r_.groups_[level]->footer_)
            place(*r_.groups_[level]->footer_, lastRecord_, groupTotals_[level]);
        open_ = level;
    }
    if (r_.summary_)
        place(*r_.summary_, lastRecord_, overall_);
    endPage(true);
    return model_;
}

PageModel Report::render(DataSource& source) const { return Layout(*this).run(source); }

}  // namespace report
