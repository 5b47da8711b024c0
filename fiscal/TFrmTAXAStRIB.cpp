/*
 * Shows the ICMS and ISS rates held by the fiscal printer beside the one the system uses, and
 * stores the user's choice when the form closes. Each showing reads three printer tables again,
 * sorts the entries into TabICMS and TabISS and compares them with the session's codes and rates.
 * Escolhe() turns a combo row into the chosen code and rate, and closeEvent() hands these to
 * Grava(), where a rate of 0 means that kind is not written. The flags valido_ and semGravar_ keep
 * a form that could not work properly from writing. A second dialog collects a new rate, which
 * IncluiTaxa() programs in the printer.
 */
#include "fiscal/TFrmTAXAStRIB.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "fiscal/UtilitCupom.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString rotulo(const QString& codigo, int centesimos)
{
    return QStringLiteral("Sigla: ") + codigo + QStringLiteral("  Alíquota: ") + db::formatNumber(FormataAliquota(centesimos), QStringLiteral("00.00"));
}
// Rounds instead of cutting, because a binary fraction can fall just short: 0.29 * 100 is
// 28.999..., which a plain cast would turn into 28 instead of 29.
int centesimos(double aliquota) { return int(std::lround(aliquota * 100)); }

}  // namespace

TFrmTAXAStRIB::TFrmTAXAStRIB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTAXAStRIB"));
    setWindowTitle(QStringLiteral("TAXAS DE TRIBUTAÇÃO CADASTRADAS NO ECF"));
    auto* layout = new QGridLayout(this);
    // Builds one rate group. The widgets come in as references to pointers, so the same code fills
    // the members of either kind.
    const auto grupo = [this, layout](const QString& titulo, int coluna, QPlainTextEdit*& memo, const char* nomeMemo,
                                      QComboBox*& combo, const char* nomeCombo, QPushButton*& botao, const char* nomeBotao,
                                      const QString& textoBotao) {
        auto* g = new QGroupBox(titulo, this);
        auto* l = new QVBoxLayout(g);
        memo = new QPlainTextEdit(g);
        memo->setObjectName(QString::fromLatin1(nomeMemo));
        memo->setReadOnly(true);
        combo = new QComboBox(g);
        combo->setObjectName(QString::fromLatin1(nomeCombo));
        // The combo is editable but its line is read-only: the user cannot type in it, yet
        // setEditText() can show the system's current rate without a row being selected.
        combo->setEditable(true);
        combo->lineEdit()->setReadOnly(true);
        botao = new QPushButton(textoBotao, g);
        botao->setObjectName(QString::fromLatin1(nomeBotao));
        l->addWidget(memo);
        l->addWidget(combo);
        l->addWidget(botao);
        layout->addWidget(g, 0, coluna);
    };
    grupo(QStringLiteral("ICMS"), 0, Memo1, "Memo1", CbxIcms, "CbxIcms", BtnIncTaxaICMS, "BtnIncTaxaICMS",
          QStringLiteral("&INCLUIR TAXA NO ECF"));
    grupo(QStringLiteral("ISS"), 1, Memo2, "Memo2", CbxIss, "CbxIss", BtnIncTaxaIss, "BtnIncTaxaIss", QStringLiteral("INCLUIR &TAXA NO ECF"));
    // activated fires on a choice by the user, not on changes made by code, so filling the combos
    // or resetting their index does not alter the chosen rate.
    connect(CbxIcms, &QComboBox::activated, this, [this] { Escolhe(CbxIcms, TabICMS, AliquotaICMS, SiglaICMS); });
    connect(CbxIss, &QComboBox::activated, this, [this] { Escolhe(CbxIss, TabISS, AliquotaISS, SiglaISS); });
    connect(BtnIncTaxaICMS, &QPushButton::clicked, this, [this] { IncluiTaxa(QStringLiteral("ICMS")); });
    connect(BtnIncTaxaIss, &QPushButton::clicked, this, [this] { IncluiTaxa(QStringLiteral("ISS")); });
    valido_ = !FaltaAliquotaSistema();
}

// A session rate of 0 counts as not registered. ISS is tested first and the first gap ends the
// check, so one message appears at a time.
bool TFrmTAXAStRIB::FaltaAliquotaSistema()
{
    if (sessao().Alq_Iss == 0) {
        ui::Prompts::error(QStringLiteral("Alíquota de ISS não está cadastrada no sistema.  \rCadastre a alíQuota de ISS no menu INICIAR PERÍODO, INICIAL."));
        return true;
    }
    if (sessao().Alq_ICMSCtb == 0) {
        ui::Prompts::error(QStringLiteral("Alíquota de ICMS não está cadastrada no sistema.\rCadastre a alíQuota de ICMS no menu INICIAR PERÍODO, "
                                          "UNIDADES DA FEDERAÇÃO."));
        return true;
    }
    return false;
}

void TFrmTAXAStRIB::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    VerificaTxTributacao();
}

// Files one printer entry by the first letter of its code: T goes to ICMS, S to ISS, and blank
// slots or other letters are dropped. The rate arrives as digits in hundredths, so "1800" is 18%.
// Table and combo grow together in the same order, which Escolhe() relies on when it uses the
// combo row as the table index.
void TFrmTAXAStRIB::GuardaAliquota(const QString& codigo, const QString& taxa)
{
    const QString digitos = SoDigitos(taxa);
    const QString c = codigo.trimmed();
    if (c.isEmpty() || digitos.isEmpty())
        return;
    const bool icms = c.startsWith(QLatin1Char('T'));
    if (!icms && !c.startsWith(QLatin1Char('S')))
        return;
    QList<AliquotaECF>& tabela = icms ? TabICMS : TabISS;
    if (tabela.size() >= 15)
        return;
    tabela << AliquotaECF{c, digitos.toInt()};
    (icms ? Memo1 : Memo2)->appendPlainText(rotulo(codigo, tabela.last().centesimos));
    (icms ? CbxIcms : CbxIss)->addItem(rotulo(codigo, tabela.last().centesimos));
}

void TFrmTAXAStRIB::VerificaTxTributacao()
{
    TipoIncluido.clear();
    if (FaltaAliquotaSistema()) {
        // Clearing valido_ before close() matters: closeEvent() tests it and then skips the write.
        valido_ = false;
        close();
        return;
    }
    // Tables, memos and combos are emptied together. Leaving one filled would repeat entries on
    // the next showing and break the match between combo rows and table positions.
    TabICMS.clear();
    TabISS.clear();
    Memo1->clear();
    Memo2->clear();
    CbxIcms->clear();
    CbxIss->clear();
    try {
        for (const char t : {'3', '4', '5'}) {
            const QString r = LeTabelaECF(QString(QLatin1Char(t)));
            for (const PosicaoAliquota& p : PosicoesAliquotas())
                if (p.tabela == t)
                    GuardaAliquota(Trecho(r, p.codigo, p.codigo + 2), CompletaEsquerda(Trecho(r, p.taxa, p.taxa + 3), 4, QLatin1Char('0')));
        }
    } catch (const AbortoECF&) {
        // The printer could not be read, so the close that follows must not write a choice to the
        // database.
        semGravar_ = true;
        close();
        return;
    }
    const SessionState& s = sessao();
    // igual starts true so that a code missing from the printer raises the "not registered"
    // message alone, without the "different rate" one.
    struct Confere {
        bool achou = false, igual = true;
        double taxa = 0;
    };
    const auto confere = [](const QList<AliquotaECF>& tabela, const QString& codigo, double aliquota) {
        Confere c;
        for (const AliquotaECF& e : tabela) {
            if (e.codigo != codigo.trimmed())
                continue;
            // A code may turn up more than once. One entry with another rate is enough to make
            // igual false, and taxa keeps the last one found.
            c.achou = true;
            c.taxa = e.centesimos / 100.0;
            if (e.centesimos != centesimos(aliquota))
                c.igual = false;
        }
        return c;
    };
    const Confere icms = confere(TabICMS, s.Cod_IcmsECf, s.Alq_ICMSCtb);
    const Confere iss = confere(TabISS, s.Cod_IssECf, s.Alq_Iss);
    // With matching rates the system's own choice becomes the form's choice. A code absent from
    // the printer also passes, with taxa at 0, and Grava() then leaves that kind alone unless the
    // user picks a row. When the rates differ nothing is taken over.
    if (!s.Cod_IcmsECf.trimmed().isEmpty() && icms.igual) {
        AliquotaICMS = icms.taxa;
        SiglaICMS = s.Cod_IcmsECf;
        // Filling an empty combo selects its first row by itself. Index -1 undoes that but also
        // clears the text, so the label has to be set afterwards.
        CbxIcms->setCurrentIndex(-1);
        CbxIcms->setEditText(rotulo(SiglaICMS, centesimos(AliquotaICMS)));
    }
    if (!s.Cod_IssECf.trimmed().isEmpty() && iss.igual) {
        AliquotaISS = iss.taxa;
        SiglaISS = s.Cod_IssECf;
        CbxIss->setCurrentIndex(-1);
        CbxIss->setEditText(rotulo(SiglaISS, centesimos(AliquotaISS)));
    }
    if (!icms.achou)
        ui::Prompts::error(QStringLiteral("Alíquota utilizada pelo sistema não está cadastrada no ECF.\r\rSelecione uma Alíquota de ICMS que "
                                          "esteja cadastrada ou;\r\rInclua alíquota ")
                           + CbxIcms->currentText().trimmed() + QStringLiteral(" de ICMS no botão INCLUIR TAXA ECF."));
    if (!icms.igual)
        ui::Prompts::error(QStringLiteral("A alíquota de ICMS do sistema está diferente da alíquota configurada no ECF. \r\rVERIFIQUE."));
    if (!iss.achou)
        ui::Prompts::error(QStringLiteral("Alíquota utilizada pelo sistema não está cadastrada no ECF.\r\rSelecione uma Alíquota de ISS que "
                                          "esteja cadastrada ou;\r\rInclua alíquota ")
                           + CbxIss->currentText().trimmed() + QStringLiteral(" de ISS no botão INCLUIR TAXA ECF"));
    if (!iss.igual)
        ui::Prompts::error(QStringLiteral("A alíquota de ISS do sistema está diferente da alíquota configurada no ECF. \r\rVERIFIQUE."));
}

// Copies the entry behind the selected row into the chosen rate and code. The bounds test covers
// index -1, when the text shown does not come from a row.
void TFrmTAXAStRIB::Escolhe(QComboBox* combo, const QList<AliquotaECF>& tabela, double& aliquota, QString& sigla)
{
    if (combo->currentIndex() < 0 || combo->currentIndex() >= tabela.size())
        return;
    const AliquotaECF& entrada = tabela.at(combo->currentIndex());
    sigla = entrada.codigo;
    aliquota = entrada.centesimos / 100.0;
}

// Programs the printer first and adds the rate to the lists after it has accepted it. The new rate
// is offered in the combo but not chosen: it takes effect for the system once the user picks it
// there.
void TFrmTAXAStRIB::IncluiTaxa(const QString& tipo)
{
    TipoIncluido = tipo;
    const bool icms = tipo == QLatin1String("ICMS");
    QList<AliquotaECF>& tabela = icms ? TabICMS : TabISS;
    if (tabela.size() >= 15) {
        ui::Prompts::error(QStringLiteral("Um ECF permite o cadastramento de  apenas 15 taxas de tributação."));
        return;
    }
    TFrmGrvtaxa dialogo(tipo, this);
    if (ui::runModal(dialogo) != QDialog::Accepted)
        return;
    const QString codigo = dialogo.EdtLetra->text().trimmed() + dialogo.EdtSglAliq->text().trimmed();
    const int taxa = dialogo.Centesimos();
    // A refusal by the printer and an aborted exchange end the same way: ok stays false, one
    // message is shown and the form closes without writing.
    bool ok = false;
    try {
        ok = ProgramaAliquotaECF(codigo, FormataAliquota(taxa));
    } catch (const AbortoECF&) {
    }
    if (!ok) {
        ui::Prompts::error(icms ? QStringLiteral("Não foi possível gravar taxa de tributação de ICMS no ECF. Tente novamente.")
                                : QStringLiteral("Não foi possível gravar taxa de tributação de ISS no ECFTente novamente."));
        semGravar_ = true;
        close();
        return;
    }
    tabela << AliquotaECF{codigo, taxa};
    (icms ? Memo1 : Memo2)->appendPlainText(rotulo(codigo, taxa));
    (icms ? CbxIcms : CbxIss)->addItem(rotulo(codigo, taxa));
}

// Refreshes the session from the database so that it agrees with what was just stored. The left
// joins keep the parameter row when its branch or state is not found, giving an ICMS rate of 0,
// and without a row the session is left as it was.
void TFrmTAXAStRIB::AtualizaParametros()
{
    db::Query q(conexao(), R"(
SELECT P.Cod_IcmsECf, P.Cod_IssECf, coalesce(P.Alq_Iss, 0) AS Alq_Iss, coalesce(UF.Alq_ICMSCtb, 0) AS Alq_ICMSCtb
  FROM TbParametros P
  LEFT JOIN TbUnidades U ON U.Sgl_Uni = P.Sgl_Uni
  LEFT JOIN TbUf UF ON UF.Cod_UF = U.UF
 LIMIT 1)");
    q.exec();
    if (!q.first())
        return;
    SessionState& s = sessao();
    s.Cod_IcmsECf = q.value(0).asString().trimmed();
    s.Cod_IssECf = q.value(1).asString().trimmed();
    s.Alq_Iss = q.value(2).asFloat();
    s.Alq_ICMSCtb = q.value(3).asFloat();
}

// Stores the chosen ICMS rate and code, then the ISS ones, skipping a kind whose rate is 0. An
// ICMS failure returns before ISS is tried.
bool TFrmTAXAStRIB::Grava()
{
    ui::WaitCursor espera;
    if (AliquotaICMS != 0) {
        try {
            // The ICMS rate lives on the state's row and its code on the parameter row, so both
            // updates are committed together; one without the other would pair a code with the
            // wrong rate. The session is reloaded after the commit.
            db::Transaction t(conexao());
            db::Query uf(conexao(), R"(
UPDATE TbUf SET Alq_ICMSCtb = :pICms
 WHERE Cod_UF = (SELECT U.UF FROM TbParametros P JOIN TbUnidades U ON U.Sgl_Uni = P.Sgl_Uni
                  WHERE btrim(P.Sgl_Uni) = FnFilialPropria()))");
            // QString::number writes a decimal point whatever the locale, so 18 is bound as
            // "18.00".
            uf.bind("pICms", QString::number(AliquotaICMS, 'f', 2)).exec();
            db::Query sigla(conexao(), "UPDATE TbParametros SET Cod_IcmsECf = :pICMS WHERE btrim(Sgl_Uni) = FnFilialPropria()");
            sigla.bind("pICMS", SiglaICMS).exec();
            t.commit();
            AtualizaParametros();
        } catch (const std::exception&) {
            ui::Prompts::error(QStringLiteral("Não foi possível alterar siglas e taxas de ICMS nas tabelas de parametros do sistema."));
            return false;
        }
    }
    if (AliquotaISS != 0) {
        try {
            // ISS rate and code sit on the same row, so a single statement changes both.
            db::Query q(conexao(), "UPDATE TbParametros SET Alq_Iss = :pISS, Cod_IssECF = :pSglISS WHERE btrim(Sgl_Uni) = FnFilialPropria()");
            q.bind("pISS", QString::number(AliquotaISS, 'f', 2)).bind("pSglISS", SiglaISS).exec();
            AtualizaParametros();
        } catch (const std::exception&) {
            ui::Prompts::error(QStringLiteral("Não foi possível alterar siglas e taxas de ISS na tabela."));
        }
    }
    return true;
}

void TFrmTAXAStRIB::closeEvent(QCloseEvent* evento)
{
    // When Grava() returns false the close is refused and the form is hidden, which keeps the
    // object alive; showing it again reads the printer anew.
    if (valido_ && !semGravar_ && !Grava()) {
        evento->ignore();
        hide();
        return;
    }
    evento->accept();
    // An accepted close frees the form later, so it must be created with new and not used after
    // closing.
    deleteLater();
}

// The fixed letter comes from the kind, and it is the same letter GuardaAliquota() uses to tell
// ICMS from ISS.
TFrmGrvtaxa::TFrmGrvtaxa(const QString& tipo, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmGrvtaxa"));
    setWindowTitle(QStringLiteral("INCLUIR TAXA DE TRIBUTAÇÃO"));
    auto* layout = new QVBoxLayout(this);
    GrbAliquota = new QGroupBox(tipo, this);
    GrbAliquota->setObjectName(QStringLiteral("GrbAliquota"));
    auto* f = new QFormLayout(GrbAliquota);
    EdtAliquota = new QLineEdit(GrbAliquota);
    EdtAliquota->setObjectName(QStringLiteral("EdtAliquota"));
    EdtLetra = new QLineEdit(tipo == QLatin1String("ICMS") ? QStringLiteral("T") : QStringLiteral("S"), GrbAliquota);
    EdtLetra->setObjectName(QStringLiteral("EdtLetra"));
    EdtLetra->setReadOnly(true);
    EdtSglAliq = new QLineEdit(GrbAliquota);
    EdtSglAliq->setObjectName(QStringLiteral("EdtSglAliq"));
    // Two characters plus the letter make the three that a code takes in the printer's tables and
    // in the programming command.
    EdtSglAliq->setMaxLength(2);
    f->addRow(QStringLiteral("Alíquota"), EdtAliquota);
    f->addRow(QStringLiteral("Sigla"), EdtLetra);
    f->addRow(QString(), EdtSglAliq);
    layout->addWidget(GrbAliquota);
    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    layout->addWidget(BtnOk);
    connect(EdtAliquota, &QLineEdit::editingFinished, this, [this] { ValidaAliquota(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        if (ValidaAliquota() && !EdtSglAliq->text().trimmed().isEmpty())
            accept();
    });
    EdtAliquota->setFocus();
}

// An empty field becomes 0 and so fails the range check, which accepts from 0.01 to 99.00. A rate
// of 17.50 is 1750 hundredths; it rounds to 18, and with the letter T the proposed code is T18.
// The upper limit of 99 keeps the rounded number within two digits.
bool TFrmGrvtaxa::ValidaAliquota()
{
    if (EdtAliquota->text().trimmed().isEmpty())
        EdtAliquota->setText(QStringLiteral("0"));
    const std::optional<db::Money> lida = LeValor(EdtAliquota->text());
    if (!lida) {
        ui::Prompts::error(QStringLiteral("Valor inválido !"));
        return false;
    }
    const double taxa = lida->cents() / 100.0;
    if (taxa <= 0 || taxa > 99) {
        ui::Prompts::error(QStringLiteral("Alíquota inválida !"));
        EdtAliquota->setFocus();
        return false;
    }
    // Set after both checks, so Centesimos() holds the last rate that passed.
    centesimos_ = int(lida->cents());
    EdtAliquota->setText(FormataValor(*lida));
    EdtSglAliq->setText(QString::number(std::lround(taxa)).left(2));
    return true;
}
