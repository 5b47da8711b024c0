#pragma once

#include <QHeaderView>
#include <utility>

// A grid header of two lines. A column titled "Group|Title" shows its title on the lower line and its group
// once on the upper line, over all the neighbouring columns of the same group; a title without "|" takes both
// lines.
class CabecalhoAgrupado : public QHeaderView {
    Q_OBJECT

public:
    explicit CabecalhoAgrupado(QWidget* parent = nullptr);

    QString Grupo(int logical) const;
    QString Titulo(int logical) const;
    // The visual positions of the first and the last column under the column's group (the column's own
    // position twice when it has none).
    std::pair<int, int> Faixa(int logical) const;

protected:
    QSize sectionSizeFromContents(int logical) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

private:
    QString parte(int logical, int qual) const;
    void desenha(QPainter* painter, const QRect& rect, int logical, const QString& texto) const;
};
