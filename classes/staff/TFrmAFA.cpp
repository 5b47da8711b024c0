/*
 * Records the late minutes and full-day absences of one employee for one month, with a row per
 * day. Choosing the month or the employee loads the stored days; typing a time or ticking an
 * absence recalculates the row and the month's totals and enables the confirm button. Times and
 * absences exclude each other within a day. Confirma then writes all days except Sundays in a
 * single statement. The month, the employee's schedule and the rows are shared by these steps, so
 * the schedule must be in place before totals are computed.
 */
#include "classes/staff/TFrmAFA.h"

#include "classes/staff/MesAno.h"
#include "classes/staff/TFrmConFunc.h"
#include "classes/staff/TFrmDadosFunc.h"
#include "core/data/Datas.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Entry and exit of the first shift, then of the second. The schedule, the table's columns and the
// late minutes use the same order, and atraso relies on entries being at even positions.
const char* const kNomesHoras[] = {"EdtEnt1", "EdtSai1", "EdtEnt2", "EdtSai2"};
// This order is also that of the flag columns in the SELECT and of the absence totals in the
// footer.
const char* const kNomesFaltas[] = {"ChkAbo", "ChkDes", "ChkAfs"};
const QString kRotulos[] = {QStringLiteral("Hora Entrada 1º Exp."), QStringLiteral("Hora Saída 1º Exp."),
                            QStringLiteral("Hora Entrada 2º Exp."), QStringLiteral("Hora Saída 2º Exp.")};

QLineEdit* leitura(QWidget* dono, const char* nome, int largura)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFixedWidth(largura);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QString minutosOuVazio(int minutos) { return minutos ? QString::number(minutos) : QString(); }

// The day's times, clocked against the schedule: a late entry counts its minutes, an early exit too.
int atraso(const QTime& batida, const QTime& previsto, int posicao)
{
    // For an entry due at 08:00, 08:12 gives 12 and 07:50 gives 0; for an exit due at 12:00, 11:50
    // gives 10 and 12:05 gives 0.
    const int d = expediente::MinutosDoDia(batida) - expediente::MinutosDoDia(previsto);
    return posicao % 2 == 0 ? std::max(d, 0) : std::max(-d, 0);
}

// An array literal of the server for the values of the days; null elements as NULL.
QString vetor(const QStringList& valores)
{
    QStringList itens;
    // A null string becomes NULL, whereas an empty one would become "". Values are not escaped, so
    // they must hold no quotes or backslashes; Confirma passes only ISO dates, numbers and the
    // flags S and N.
    for (const QString& v : valores)
        itens << (v.isNull() ? QStringLiteral("NULL") : '"' + v + '"');
    return '{' + itens.join(',') + '}';
}

}  // namespace

TLinha::TLinha(int dia, QWidget* parent) : QFrame(parent)
{
    // The fields have the same names in every row, so the day in the row's own name is what tells
    // them apart.
    setObjectName(QStringLiteral("PanDia%1").arg(dia));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(2, 0, 2, 0);
    LblSem = new QLabel(this);
    LblSem->setObjectName(QStringLiteral("LblSem"));
    LblSem->setFixedWidth(18);
    auto* numero = new QLabel(QString::number(dia), this);
    numero->setFixedWidth(22);
    QFont f = numero->font();
    f.setBold(true);
    numero->setFont(f);
    l->addWidget(LblSem);
    l->addWidget(numero);
    for (int i = 0; i < 4; ++i) {
        horas[i] = new QLineEdit(this);
        horas[i]->setObjectName(QString::fromLatin1(kNomesHoras[i]));
        horas[i]->setInputMask(QStringLiteral("99:99;_"));
        horas[i]->setFixedWidth(60);
        l->addWidget(horas[i]);
    }
    EdtTotAtr = leitura(this, "EdtTotAtr", 60);
    l->addWidget(EdtTotAtr);
    for (int i = 0; i < 3; ++i) {
        faltas[i] = new QCheckBox(this);
        faltas[i]->setObjectName(QString::fromLatin1(kNomesFaltas[i]));
        faltas[i]->setFixedWidth(90);
        l->addWidget(faltas[i]);
    }
    l->addStretch();
}

// Also called with an unchanged date just to enable the row once an employee is chosen. Sundays
// stay disabled whatever habilitada says.
void TLinha::MudaData(const QDate& data, bool habilitada)
{
    data_ = data;
    LblSem->setText(QLocale().dayName(data.dayOfWeek(), QLocale::ShortFormat).left(1).toUpper());
    setEnabled(habilitada && !Domingo());
    setStyleSheet(Domingo() ? QStringLiteral("QLabel { color: grey; }") : QStringLiteral("QLabel { color: navy; }"));
}

// Clearing a field or unticking a box from code emits neither textEdited nor clicked, so no
// recalculation starts here and the caller has to update the totals.
void TLinha::Limpa()
{
    for (QLineEdit* h : horas)
        h->clear();
    for (QCheckBox* c : faltas)
        c->setChecked(false);
    minutos = {};
    EdtTotAtr->clear();
}

TFrmAFA::TFrmAFA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAFA"));
    setWindowTitle(QStringLiteral("AFA - ATRASOS E FALTAS DA ADMINISTRAÇÃO"));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    EdtMesAno = mesano::Campo(this, "EdtMesAno");
    EdtREM = new QLineEdit(this);
    EdtREM->setObjectName(QStringLiteral("EdtREM"));
    EdtREM->setReadOnly(true);
    EdtREM->setMaximumWidth(100);
    EdtNomFunc = new QLineEdit(this);
    EdtNomFunc->setObjectName(QStringLiteral("EdtNomFunc"));
    EdtNomFunc->setReadOnly(true);
    BtnFunc = new QPushButton(QStringLiteral("..."), this);
    BtnFunc->setObjectName(QStringLiteral("BtnFunc"));
    BtnFunc->setFixedWidth(30);
    BtnHorExp = new QPushButton(QStringLiteral("&HORÁRIO DE EXPEDIENTE"), this);
    BtnHorExp->setObjectName(QStringLiteral("BtnHorExp"));
    BtnHorExp->setEnabled(false);
    topo->addWidget(new QLabel(QStringLiteral("Mês/Ano"), this), 0, 0);
    topo->addWidget(EdtMesAno, 1, 0);
    topo->addWidget(new QLabel(QStringLiteral("Nome do Funcionário"), this), 0, 1);
    auto* nome = new QHBoxLayout;
    nome->addWidget(EdtNomFunc, 1);
    nome->addWidget(BtnFunc);
    topo->addLayout(nome, 1, 1);
    topo->addWidget(new QLabel(QStringLiteral("REM"), this), 0, 2);
    topo->addWidget(EdtREM, 1, 2);
    topo->addWidget(BtnHorExp, 1, 3);
    topo->setColumnStretch(1, 1);
    layout->addLayout(topo);

    auto* titulos = new QLabel(QStringLiteral("        Dia   1º Expediente: Hora de Entrada / Hora de Saída   "
                                              "2º Expediente: Hora de Entrada / Hora de Saída   Total de Atrasos   "
                                              "Falta Integral do Dia: Abonadas / A Descontar / Por Afastamento"),
                              this);
    titulos->setWordWrap(true);
    layout->addWidget(titulos);
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("ScbDias"));
    rolagem->setWidgetResizable(true);
    auto* conteudo = new QWidget;
    dias_ = new QVBoxLayout(conteudo);
    dias_->setSpacing(1);
    // The stretch stays last and keeps the rows at the top; MudaMes inserts new rows before it.
    dias_->addStretch();
    rolagem->setWidget(conteudo);
    layout->addWidget(rolagem, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Total (min)"), this));
    // Late minutes first, then the three kinds of absence, matching the sums in Totaliza.
    const char* const nomesTotais[] = {"EdtTotAtrMes", "EdtTotAbo", "EdtTotDes", "EdtTotAfs"};
    for (int i = 0; i < 4; ++i) {
        totais_[i] = leitura(this, nomesTotais[i], 70);
        rodape->addWidget(totais_[i]);
    }
    rodape->addStretch();
    BtnConfirma = new QPushButton(QStringLiteral("&CONFIRMA DIGITAÇÃO"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnConfirma->setEnabled(false);
    auto* fechar = new QPushButton(QStringLiteral("&FECHAR"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    rodape->addWidget(BtnConfirma);
    rodape->addWidget(fechar);
    layout->addLayout(rodape);
    for (const char* nota : {"Lançar Somente as irregularidades com base no ponto assinado.",
                             "Anexar comprovante de falta abonada.", "Ausências compensadas não são lançadas."})
        layout->addWidget(new QLabel(QString::fromUtf8(nota), this));

    connect(EdtMesAno, &QLineEdit::editingFinished, this, [this] {
        // The signal also comes when the field merely loses the focus. Without this comparison the
        // month would be loaded again and times not yet confirmed would be lost.
        if (mesano::Le(EdtMesAno->text()) != mes_)
            MudaMes();
    });
    connect(BtnFunc, &QPushButton::clicked, this, [this] {
        TFrmConFunc pesquisa(this);
        if (ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.Selecionou)
            EscolheFuncionario(pesquisa.NumREM);
        else if (EdtREM->text().isEmpty())
            ui::Prompts::error(QStringLiteral("Selecione o funcionário."));
    });
    connect(BtnHorExp, &QPushButton::clicked, this, &TFrmAFA::MostraHorario);
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmAFA::Confirma);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    // Setting the text from code does not emit editingFinished, so MudaMes is called directly to
    // create the rows, disabled until an employee is chosen.
    EdtMesAno->setText(ObtemDataServidor().toString(QStringLiteral("MM/yyyy")));
    MudaMes();
    resize(1000, 640);
}

// Fits the number of rows to the month and reuses those already there: going from 31 days to 28
// deletes three, and going back creates three. An unreadable month returns false before mes_ or
// the rows change.
bool TFrmAFA::MudaMes()
{
    const QDate mes = mesano::Le(EdtMesAno->text());
    if (!mes.isValid()) {
        EdtMesAno->setFocus();
        return false;
    }
    mes_ = mes;
    while (linhas_.size() > mes.daysInMonth())
        delete linhas_.takeLast();
    while (linhas_.size() < mes.daysInMonth()) {
        auto* linha = new TLinha(linhas_.size() + 1, this);
        for (int i = 0; i < 4; ++i) {
            // The lambdas keep the row's pointer, which is sound because the connections end when
            // the row's fields are deleted with it.
            connect(linha->horas[i], &QLineEdit::textEdited, this, [this, linha, i] { RecalculaLinha(*linha, i); });
            connect(linha->horas[i], &QLineEdit::editingFinished, this, [this, linha, i] { ValidaHora(*linha, i); });
        }
        for (int i = 0; i < 3; ++i)
            connect(linha->faltas[i], &QCheckBox::clicked, this, [this, linha, i] { MarcaFalta(*linha, i); });
        // The row is not yet in linhas_, so the current size is both its index in the layout and
        // the place just before the stretch.
        dias_->insertWidget(linhas_.size(), linha);
        linhas_ << linha;
    }
    for (int dia = 1; dia <= linhas_.size(); ++dia)
        linhas_[dia - 1]->MudaData(mes.addDays(dia - 1), !EdtREM->text().isEmpty());
    if (!EdtREM->text().isEmpty())
        CarregaMes();
    return true;
}

// A number that is not found leaves the previous employee on the screen. The schedule is taken
// from the same row before CarregaMes, whose totals depend on it.
void TFrmAFA::EscolheFuncionario(const QString& numREM)
{
    try {
        db::Query q(App::instance().DtbRADEZE(), QStringLiteral("SELECT * FROM TbFuncionarios WHERE Num_REM = :Num_REM"));
        q.bind("Num_REM", numREM).exec();
        if (!q.first())
            return;
        EdtREM->setText(q.value("Num_REM").asString());
        EdtNomFunc->setText(q.value("Nom_Func").asString());
        funcao_ = q.value("Dsc_Fun").asString();
        horario_ = expediente::Horario::Le(q);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    BtnHorExp->setEnabled(true);
    for (TLinha* l : linhas_)
        l->MudaData(l->Data(), true);
    CarregaMes();
}

// Replaces what the rows show with what is stored for the month. Rows are emptied first because
// days without a record are not returned by the query.
void TFrmAFA::CarregaMes()
{
    carregando_ = true;
    for (TLinha* l : linhas_)
        l->Limpa();
    try {
        db::Query q(App::instance().DtbRADEZE(),
                    QStringLiteral("SELECT Dat_Falt, Hor_Ent1Exp, Hor_Sai1Exp, Hor_Ent2Exp, Hor_Sai2Exp, Flg_Abo, Flg_Des, "
                                   "Flg_Afs, Tot_Atr FROM TbFaltFunc WHERE Num_REM = :Num_REM "
                                   "AND Dat_Falt BETWEEN :Ini AND :Fim ORDER BY Dat_Falt"));
        q.bind("Num_REM", EdtREM->text()).bind("Ini", mes_).bind("Fim", mes_.addDays(mes_.daysInMonth() - 1)).exec();
        while (q.next()) {
            // The day of the month finds the row; a record on a Sunday is passed over, as those
            // rows take no entries.
            TLinha* l = Linha(q.value(0).asDate().day());
            if (!l || l->Domingo())
                continue;
            for (int i = 0; i < 4; ++i)
                l->horas[i]->setText(expediente::Texto(q.value(i + 1).variant()));
            for (int i = 0; i < 3; ++i)
                l->faltas[i]->setChecked(q.value(i + 5).asString() == QLatin1String("S"));
            // The table keeps only the day's total, so it goes into the first position with the
            // others at zero; the sum of the four is what gets shown and saved.
            l->minutos = {q.value(8).asInt(), 0, 0, 0};
            l->EdtTotAtr->setText(minutosOuVazio(l->minutos[0]));
        }
    } catch (const std::exception& e) {
        erros::Mostra(e, erros::Operacao::Gravacao);
    }
    carregando_ = false;
    Totaliza();
    // Nothing has been typed since loading, so there is nothing to confirm until Alterado runs.
    BtnConfirma->setEnabled(false);
}

// Runs at each keystroke in a time field. While the time is incomplete its position counts 0:
// "08:1" gives nothing, and "08:12" against 08:00 gives 12.
void TFrmAFA::RecalculaLinha(TLinha& linha, int posicao)
{
    if (carregando_)
        return;
    if (!expediente::LeHora(linha.horas[posicao]->text()).isValid()) {
        linha.minutos[posicao] = 0;
    } else {
        // A clocked time means the employee came in, so the full-day absences are unticked.
        for (QCheckBox* c : linha.faltas)
            c->setChecked(false);
        // Saturdays have their own schedule, so the expected times depend on the row's date.
        const auto& previsto = horario_.DoDia(linha.Data());
        for (int i = 0; i < 4; ++i) {
            const QTime t = expediente::LeHora(linha.horas[i]->text());
            if (t.isValid())
                linha.minutos[i] = atraso(t, previsto[i], i);
        }
    }
    linha.EdtTotAtr->setText(minutosOuVazio(linha.minutos[0] + linha.minutos[1] + linha.minutos[2] + linha.minutos[3]));
    Totaliza();
    Alterado();
}

// Compares the field with each filled time of the day, since the four must strictly increase.
// Empty is accepted, because a day may have only some of its times.
bool TFrmAFA::ValidaHora(TLinha& linha, int posicao)
{
    QLineEdit* campo = linha.horas[posicao];
    if (expediente::Vazia(campo->text()))
        return true;
    const QTime t = expediente::LeHora(campo->text());
    if (!t.isValid()) {
        ui::Prompts::error(QStringLiteral("Horário Inválido!"));
        campo->setFocus();
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const QTime outra = expediente::LeHora(linha.horas[i]->text());
        // Times still blank or incomplete set no limit.
        if (i == posicao || !outra.isValid())
            continue;
        const bool anterior = i < posicao;
        // Equality is refused too: with an entry at 08:00, an exit at 08:00 fails, and 08:01 is
        // the earliest accepted.
        if (anterior ? t <= outra : t >= outra) {
            ui::Prompts::error(kRotulos[posicao] + " não pode ser" + (anterior ? " menor ou igual à " : " maior ou igual à ")
                               + kRotulos[i]);
            campo->clear();
            // Clearing from code does not emit textEdited, so the minutes of the refused time have
            // to be taken out by this call.
            RecalculaLinha(linha, posicao);
            campo->setFocus();
            return false;
        }
    }
    return true;
}

// The three boxes behave as one choice that can also be undone. Ticking one drops the others, the
// day's times and their late minutes; unticking only updates the totals.
void TFrmAFA::MarcaFalta(TLinha& linha, int caixa)
{
    if (linha.faltas[caixa]->isChecked()) {
        for (int i = 0; i < 3; ++i)
            if (i != caixa)
                linha.faltas[i]->setChecked(false);
        for (QLineEdit* h : linha.horas)
            h->clear();
        linha.minutos = {};
        linha.EdtTotAtr->clear();
    }
    Totaliza();
    Alterado();
}

// Adds up the whole month again from the rows. An absence counts the scheduled minutes of its day,
// so a ticked day of 480 minutes adds 480 to the total of its kind.
void TFrmAFA::Totaliza()
{
    std::array<int, 4> soma{};
    for (const TLinha* l : linhas_) {
        soma[0] += l->minutos[0] + l->minutos[1] + l->minutos[2] + l->minutos[3];
        for (int i = 0; i < 3; ++i)
            if (l->faltas[i]->isChecked())
                soma[i + 1] += horario_.Minutos(l->Data());
    }
    for (int i = 0; i < 4; ++i)
        totais_[i]->setText(minutosOuVazio(soma[i]));
}

void TFrmAFA::Alterado() { BtnConfirma->setEnabled(!carregando_ && !EdtREM->text().isEmpty()); }

// Saves the month as parallel arrays with one element per day in each, so that position n means
// the same day in all of them. Days left untouched are written too, with null times, flags N and
// total 0, which also overwrites a record the user has emptied.
bool TFrmAFA::Confirma()
{
    QStringList datas, tot;
    std::array<QStringList, 4> horas;
    std::array<QStringList, 3> flags;
    for (const TLinha* l : linhas_) {
        if (l->Domingo())
            continue;
        const int total = l->minutos[0] + l->minutos[1] + l->minutos[2] + l->minutos[3];
        datas << l->Data().toString(Qt::ISODate);
        tot << QString::number(total);
        for (int i = 0; i < 4; ++i) {
            const QTime t = expediente::LeHora(l->horas[i]->text());
            // Times are kept only for a day with late minutes; on a day with total 0 a null string
            // goes in, which vetor turns into NULL.
            horas[i] << (t.isValid() && total != 0 ? QDateTime(expediente::DataZero, t).toString(Qt::ISODate) : QString());
        }
        for (int i = 0; i < 3; ++i)
            flags[i] << (l->faltas[i]->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    }
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        // unnest turns the arrays into rows, its columns following the order of the INSERT list.
        // The conflict clause updates days already recorded, so a month can be confirmed
        // repeatedly.
        db::Query q(c, QStringLiteral(R"(
INSERT INTO TbFaltFunc (Num_REM, Dat_Falt, Hor_Ent1Exp, Hor_Sai1Exp, Hor_Ent2Exp, Hor_Sai2Exp, Flg_Abo, Flg_Des, Flg_Afs, Tot_Atr)
SELECT :Num_REM, D.*
  FROM unnest(CAST(:Datas AS date[]), CAST(:Ent1 AS timestamp[]), CAST(:Sai1 AS timestamp[]), CAST(:Ent2 AS timestamp[]),
              CAST(:Sai2 AS timestamp[]), CAST(:Abo AS char(1)[]), CAST(:Des AS char(1)[]), CAST(:Afs AS char(1)[]),
              CAST(:Tot AS integer[])) AS D
ON CONFLICT (Num_REM, Dat_Falt) DO UPDATE
   SET Hor_Ent1Exp = EXCLUDED.Hor_Ent1Exp, Hor_Sai1Exp = EXCLUDED.Hor_Sai1Exp, Hor_Ent2Exp = EXCLUDED.Hor_Ent2Exp,
       Hor_Sai2Exp = EXCLUDED.Hor_Sai2Exp, Flg_Abo = EXCLUDED.Flg_Abo, Flg_Des = EXCLUDED.Flg_Des,
       Flg_Afs = EXCLUDED.Flg_Afs, Tot_Atr = EXCLUDED.Tot_Atr)"));
        db::Transaction t(c);
        q.bind("Num_REM", EdtREM->text())
            .bind("Datas", vetor(datas))
            .bind("Ent1", vetor(horas[0]))
            .bind("Sai1", vetor(horas[1]))
            .bind("Ent2", vetor(horas[2]))
            .bind("Sai2", vetor(horas[3]))
            .bind("Abo", vetor(flags[0]))
            .bind("Des", vetor(flags[1]))
            .bind("Afs", vetor(flags[2]))
            .bind("Tot", vetor(tot))
            .exec();
        // Reached only if the statement did not throw. On an error the method returns false with
        // the button still enabled, and the typed rows stay for another try.
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    BtnConfirma->setEnabled(false);
    return true;
}

// Shows the job and schedule kept by EscolheFuncionario, without a new query; the button is
// enabled only after an employee has been loaded.
void TFrmAFA::MostraHorario()
{
    TFrmDadosFunc dados(funcao_, horario_, this);
    ui::runModal(dados);
}
REGISTER_TABLE_SCREEN("TbFaltFunc", "AFA - ATRASOS E FALTAS DA ADMINISTRAÇÃO")
