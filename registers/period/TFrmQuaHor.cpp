/*
 * Draws a classroom's week as labels placed by pixel on the widget g. The QuadroHorario functions
 * do the arithmetic alone, from day digit and times to column, row and height, and touch no
 * widget. A new room, period or display option leads to DesenhaHorario, which queries the classes,
 * chooses the hours, lets MontaGrade rebuild the empty grid and then adds a block per class day
 * through DesenhaTurma. The constructor fills the combos before connecting them, so that filling
 * causes no drawing, and draws once at its end.
 */
#include "registers/period/TFrmQuaHor.h"

#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace QuadroHorario {

int colunaDoDia(QChar digito)
{
    // digitValue gives -1 for a character that is not a digit, so blanks and letters end up as 0,
    // for which DesenhaTurma draws nothing.
    const int d = digito.digitValue();
    if (d == 1)
        return 7;
    return d >= 2 && d <= 7 ? d - 1 : 0;
}

Bloco geometria(QChar dia, const QTime& inicio, const QTime& fim, int primeiraHora, int alturaLinha)
{
    Bloco b;
    b.coluna = colunaDoDia(dia);
    // With a grid from 7:00 and rows of 8 pixels, a lesson from 8:25 to 9:45 starts at minute 85:
    // row 8, top 8 * 9 + 5 * 8 / 10 = 76. The 9 is the row plus its line; the minutes past the row
    // are scaled by the row alone.
    const int minutos = (inicio.hour() - primeiraHora) * 60 + inicio.minute();
    b.linha = minutos / 10;
    b.topo = b.linha * (alturaLinha + 1) + (minutos % 10) * alturaLinha / 10;
    const int duracao = (fim.hour() - inicio.hour()) * 60 + fim.minute() - inicio.minute();
    // The same lesson lasts 80 minutes: 80 * 9 / 10 - 1 = 71 pixels, so it ends before pixel 147.
    // A lesson starting at 9:45 has its top at 148, and the pixel taken off here keeps the two
    // blocks apart.
    b.altura = duracao * (alturaLinha + 1) / 10 - 1;
    // Colours alternate like a chessboard: lessons starting in the same hour on neighbouring days
    // differ, as do those starting one hour apart on the same day. Monday at 8:25 on a grid from 7
    // gives 1 + 8 - 7 = 2, which is even.
    b.par = (b.coluna + inicio.hour() - primeiraHora) % 2 == 0;
    return b;
}

std::pair<int, int> faixaOcupada(const QList<std::pair<QTime, QTime>>& aulas)
{
    // Without this case the starting values 24 and 0 would come back, and MontaGrade would compute
    // a negative height.
    if (aulas.isEmpty())
        return {7, 8};
    int primeira = 24;
    int ultima = 0;
    for (const auto& [inicio, fim] : aulas) {
        primeira = std::min(primeira, inicio.hour());
        // Lessons 8:25 to 9:45 and 19:00 to 21:00 give 8 and 21: the first end counts as 10, the
        // second stays 21 because it has no minutes.
        ultima = std::max(ultima, fim.hour() + (fim.minute() > 0 ? 1 : 0));
    }
    return {primeira, ultima};
}

}  // namespace QuadroHorario

namespace {

// Pixels of a block; columns are placed one pixel further apart to leave room for the line between
// them.
constexpr int kLarguraColuna = 93;
const char* const kDias[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};

}  // namespace

TFrmQuaHor::TFrmQuaHor(QWidget* parent) : QWidget(parent)
{
    setObjectName("TFrmQuaHor");
    setWindowTitle(QStringLiteral("QUADRO DE HORÁRIOS"));
    // Closing the window deletes the object, so it must be created with new and not used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    wwDlkSalas = new QComboBox(this);
    wwDlkSalas->setObjectName("wwDlkSalas");
    CbxNumPer = new QComboBox(this);
    CbxNumPer->setObjectName("CbxNumPer");
    auto* mostrar = new QGroupBox(QStringLiteral("Mostrar"), this);
    mostrar->setObjectName("GrbMostrar");
    auto* lm = new QHBoxLayout(mostrar);
    RbtHorCompleto = new QRadioButton(QStringLiteral("Horário Completo"), mostrar);
    RbtHorCompleto->setObjectName("RbtHorCompleto");
    RbtHorCompleto->setToolTip(QStringLiteral("Mostra todo o horário, mesmo sem alocação. "));
    RbtHorCompleto->setChecked(true);
    RbtHorOcupado = new QRadioButton(QStringLiteral("Só Horário Ocupado"), mostrar);
    RbtHorOcupado->setObjectName("RbtHorOcupado");
    RbtHorOcupado->setToolTip(QStringLiteral("Mostra somente o horário alocado."));
    lm->addWidget(RbtHorCompleto);
    lm->addWidget(RbtHorOcupado);
    LblQtdTurmas = new QLabel(this);
    LblQtdTurmas->setObjectName("LblQtdTurmas");
    topo->addWidget(new QLabel(QStringLiteral("Sala :"), this));
    topo->addWidget(wwDlkSalas);
    topo->addWidget(new QLabel(QStringLiteral("Período"), this));
    topo->addWidget(CbxNumPer);
    topo->addWidget(mostrar);
    topo->addWidget(new QLabel(QStringLiteral("1 retangulo = 10 min"), this));
    topo->addWidget(LblQtdTurmas);
    topo->addStretch();
    layout->addLayout(topo);

    QFont fonte = font();
    fonte.setPointSize(6);
    const QFontMetrics medida(fonte);
    alturaLinha_ = 8;
    // Measured with the small font that g also receives, so the hour column fits its own labels.
    larguraHoras_ = medida.horizontalAdvance(QStringLiteral("00:00/")) * 3 / 2;

    // The weekday names stay outside the scroll area and so remain in view when the grid scrolls
    // vertically.
    auto* cabecalho = new QHBoxLayout;
    cabecalho->setSpacing(1);
    auto* canto = new QLabel(this);
    canto->setObjectName("pnl0");
    canto->setFixedWidth(larguraHoras_ + 2);
    cabecalho->addWidget(canto);
    for (int i = 0; i < 7; ++i) {
        auto* dia = new QLabel(QString::fromLatin1(kDias[i]), this);
        dia->setObjectName(QStringLiteral("pnl%1").arg(i + 1));
        dia->setAlignment(Qt::AlignCenter);
        dia->setFrameShape(QFrame::Panel);
        dia->setFixedWidth(kLarguraColuna + 1);
        cabecalho->addWidget(dia);
    }
    cabecalho->addStretch();
    layout->addLayout(cabecalho);

    SbxGrade = new QScrollArea(this);
    SbxGrade->setObjectName("SbxGrade");
    g = new QWidget;
    g->setObjectName("g");
    g->setFont(fonte);
    // g is created without a parent; the scroll area takes ownership of it here.
    SbxGrade->setWidget(g);
    layout->addWidget(SbxGrade, 1);

    auto* botoes = new QHBoxLayout;
    auto* anterior = new QPushButton(QStringLiteral("Sala Anterior"), this);
    anterior->setObjectName("BtnSalaAnterior");
    auto* proxima = new QPushButton(QStringLiteral("Próxima Sala"), this);
    proxima->setObjectName("BtnProximaSala");
    botoes->addStretch();
    botoes->addWidget(anterior);
    botoes->addWidget(proxima);
    layout->addLayout(botoes);

    // The room number is stored as item data too, and DesenhaHorario passes that integer to the
    // query.
    db::Query salas(App::instance().DtbRADEZE(), "SELECT Num_Sal FROM TbSalas ORDER BY Num_Sal");
    salas.exec();
    while (salas.next())
        wwDlkSalas->addItem(salas.value(0).asString(), salas.value(0).asInt());
    const QString atual = App::instance().session().Num_PerAtu.trimmed();
    PreenchePeriodos(atual, CbxNumPer, 1, 1, 9);
    SelecionaItemCombo(CbxNumPer, ConvertePeriodo(atual, 1));

    connect(wwDlkSalas, &QComboBox::currentIndexChanged, this, &TFrmQuaHor::DesenhaHorario);
    connect(CbxNumPer, &QComboBox::currentIndexChanged, this, [this] {
        if (wwDlkSalas->currentIndex() >= 0)
            DesenhaHorario();
    });
    // clicked comes only from the button pressed, whereas toggled would fire for both buttons of
    // the pair and draw twice.
    connect(RbtHorCompleto, &QRadioButton::clicked, this, &TFrmQuaHor::DesenhaHorario);
    connect(RbtHorOcupado, &QRadioButton::clicked, this, &TFrmQuaHor::DesenhaHorario);
    connect(anterior, &QPushButton::clicked, this, [this] { Movimenta(false); });
    connect(proxima, &QPushButton::clicked, this, [this] { Movimenta(true); });
    DesenhaHorario();
}

QString TFrmQuaHor::periodo() const
{
    return CbxNumPer->currentIndex() < 0 ? QString() : ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0);
}

QList<TFrmQuaHor::Turma> TFrmQuaHor::wwQryQHor(const QString& numPer, int numSal)
{
    // Enrolments are counted in a subquery so that they do not multiply the class rows. The LEFT
    // JOIN keeps a class without a teacher. Classes past their last lesson are left out, so a
    // period that is over gives an empty list, and both times are required because the geometry is
    // computed from them.
    db::Query q(App::instance().DtbRADEZE(),
                "SELECT T.Flg_DiaAul, T.Hor_Ini, T.Hor_Fim, N.Sgl_Niv || '.' || T.Num_Tur AS Sgl_Tur, "
                "(SELECT count(*) FROM TbMatricula M WHERE M.Num_Per = T.Num_Per AND M.Cod_Cur = T.Cod_Cur "
                "AND M.Num_Niv = T.Num_Niv AND M.Num_Tur = T.Num_Tur AND M.Flg_Mat = 'MP') AS Qtd_Pleno, P.Nom_Hor "
                "FROM TbTurmas T JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
                "LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro "
                "WHERE T.Num_Per = :NUMPER AND T.Num_Sal = :NUMSAL AND T.Dat_Can IS NULL "
                "AND T.Dat_UltAul >= current_date AND T.Hor_Ini IS NOT NULL AND T.Hor_Fim IS NOT NULL "
                "ORDER BY T.Hor_Ini");
    q.bind("NUMPER", numPer).bind("NUMSAL", numSal).exec();
    QList<Turma> turmas;
    // Values are matched by position: the SELECT list, these indexes and the member order of Turma
    // must change together.
    while (q.next())
        turmas.append({q.value(0).asString().trimmed(), q.value(1).variant().toTime(), q.value(2).variant().toTime(),
                       q.value(3).asString(), q.value(4).asInt(), q.value(5).asString()});
    return turmas;
}

void TFrmQuaHor::MontaGrade(int primeira, int ultima)
{
    // The previous drawing is deleted at once, so no pointer to an old block may be kept across a
    // call. Direct children suffice, as each deletes its own.
    qDeleteAll(g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    const int linhas = (ultima - primeira) * QuadroHorario::kLinhasPorHora;
    // From 7 to 21 there are 84 rows, hence 84 * 9 - 1 = 755 pixels; the last row needs no line
    // below it.
    g->setFixedSize(larguraHoras_ + 7 * (kLarguraColuna + 1) + 1, linhas * (alturaLinha_ + 1) - 1);
    const int alturaHora = QuadroHorario::kLinhasPorHora * (alturaLinha_ + 1) - 1;
    for (int h = primeira; h < ultima; ++h) {
        auto* hora = new QLabel(QStringLiteral("%1:00\nàs\n%2:00").arg(h).arg(h + 1), g);
        hora->setObjectName(QStringLiteral("PanHora%1").arg(h));
        hora->setAlignment(Qt::AlignCenter);
        hora->setFrameShape(QFrame::Panel);
        hora->setFrameShadow(QFrame::Raised);
        hora->setStyleSheet(QStringLiteral("color: blue;"));
        hora->setGeometry(0, (h - primeira) * QuadroHorario::kLinhasPorHora * (alturaLinha_ + 1), larguraHoras_ - 10,
                          alturaHora);
        hora->show();
    }
}

void TFrmQuaHor::DesenhaTurma(const Turma& t, QChar dia, int primeira)
{
    const QuadroHorario::Bloco b = QuadroHorario::geometria(dia, t.inicio, t.fim, primeira, alturaLinha_);
    if (b.coluna == 0)
        return;
    auto* bloco = new QLabel(g);
    bloco->setObjectName(QStringLiteral("Bloco_%1_%2").arg(t.sglTur).arg(dia));
    bloco->setText(t.inicio.toString("HH:mm") + '/' + t.fim.toString("HH:mm") + '\n' + t.sglTur + "  (" +
                   QString::number(t.qtdPleno) + ")\n" + t.nomHor);
    bloco->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bloco->setFrameShape(QFrame::Panel);
    bloco->setFrameShadow(QFrame::Sunken);
    bloco->setStyleSheet(b.par ? QStringLiteral("background: yellow; color: blue;")
                               : QStringLiteral("background: blue; color: white;"));
    // Columns count from 1 and lie 94 pixels apart, so column 3 begins 188 pixels to the right of
    // column 1.
    bloco->setGeometry(larguraHoras_ + 1 + (b.coluna - 1) * (kLarguraColuna + 1), b.topo, kLarguraColuna, b.altura);
    bloco->setProperty("coluna", b.coluna);
    bloco->setProperty("linha", b.linha);
    bloco->show();
}

void TFrmQuaHor::DesenhaHorario()
{
    // -1 stands for no room selected, as when the room list is empty.
    const int sala = wwDlkSalas->currentIndex() < 0 ? -1 : wwDlkSalas->currentData().toInt();
    const QList<Turma> turmas = wwQryQHor(periodo(), sala);
    LblQtdTurmas->setText(QStringLiteral("Qtd de Turmas : %1").arg(turmas.size()));
    // Hidden while it is rebuilt; it stays hidden when only occupied hours are wanted and the room
    // has no classes.
    g->hide();
    int primeira = 7;
    int ultima = 21;
    if (RbtHorOcupado->isChecked()) {
        QList<std::pair<QTime, QTime>> aulas;
        for (const Turma& t : turmas)
            aulas.append({t.inicio, t.fim});
        std::tie(primeira, ultima) = QuadroHorario::faixaOcupada(aulas);
    }
    MontaGrade(primeira, ultima);
    QWidget* primeiroBloco = nullptr;
    for (const Turma& t : turmas)
        for (QChar dia : t.diasAula) {
            DesenhaTurma(t, dia, primeira);
            // Children are listed in the order of creation, so a block just drawn comes last,
            // after the hour labels.
            if (!primeiroBloco)
                primeiroBloco = g->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).last();
        }
    if (!turmas.isEmpty() || RbtHorCompleto->isChecked()) {
        g->show();
        // The query sorts by start time, so the first block belongs to the earliest class and the
        // view opens there.
        if (primeiroBloco)
            SbxGrade->verticalScrollBar()->setValue(primeiroBloco->y());
    }
}

void TFrmQuaHor::Movimenta(bool proxima)
{
    const int n = wwDlkSalas->count();
    if (n == 0)
        return;
    const int atual = wwDlkSalas->currentIndex();
    // Wraps at both ends: with 5 rooms, next from 4 gives 0 and previous from 0 gives (0 - 1 + 5)
    // % 5 = 4. Adding n avoids a negative remainder. The redraw comes from currentIndexChanged, so
    // a single room is not drawn again.
    wwDlkSalas->setCurrentIndex(proxima ? (atual + 1) % n : (atual - 1 + n) % n);
}

REGISTER_SCREEN("MitConQuaHor", OpenMode::Create, TFrmQuaHor)
