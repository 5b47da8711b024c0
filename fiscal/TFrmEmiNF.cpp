/*
 * Takes one row of TbNFEmitida through its emission: Emite loads it into the form, the user
 * completes the addressee, and Confirma starts the printing or the coupon route. ImpNF keeps a
 * strict order of printer choice, check of the current state, numbering, printing and marking,
 * each step depending on the one before. Origem, TipoDoc, ModoLiqSaldo and OpcaoEstoque steer
 * nearly every branch, so they must be set before Emite runs. ValidaDestinatario and the lock on
 * GrbDestinatario together decide whether the confirm button is available. At the end of the file
 * two free functions are hooked into ServicoEmissao, through which other code reaches this form.
 */
#include "fiscal/TFrmEmiNF.h"

#include "core/data/Datas.h"
#include "core/data/ServicoEmissao.h"
#include "core/data/TCheckDoc.h"
#include "core/data/TDmCaixa2.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "fiscal/QryEmiNF.h"
#include "fiscal/TFrmDlgRecNF.h"
#include "fiscal/TFrmImpEmiNF.h"
#include "fiscal/TFrmPIEmiNF.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool emiteNF() { return sessao().Flg_ImpNF.trimmed() == QLatin1String("S"); }
// A blank flag counts as "N", so callers need a single comparison to learn whether the coupon mode
// is on.
QString modoECF()
{
    const QString ecf = sessao().Flg_ECF.trimmed();
    return ecf.isEmpty() ? QStringLiteral("N") : ecf;
}

// A maximo of 0 leaves Qt's default length. The limit also cuts texts set by code, so an address
// of 50 characters loaded into a field of 42 is shown, and later sent by Numera, without its last
// 8. Read-only fields get no validator, as nobody types in them.
QLineEdit* edit(QWidget* dono, const char* nome, int maximo = 0, bool leitura = false)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    if (maximo > 0)
        e->setMaxLength(maximo);
    e->setReadOnly(leitura);
    if (!leitura)
        e->setValidator(new ui::Maiusculas(e));
    return e;
}


}  // namespace

// The function object lives inside this method, so it is created on first use and can be assigned
// from another file's static initialisation. It is empty until then, which is why Confirma tests
// it before the call.
std::function<bool(TFrmEmiNF&)>& TFrmEmiNF::ImpCupomFiscal()
{
    static std::function<bool(TFrmEmiNF&)> rota;
    return rota;
}

TFrmEmiNF::TFrmEmiNF(QWidget* parent, int codNF) : QDialog(parent), CodNF(codNF)
{
    setObjectName(QStringLiteral("FrmEmiNF"));
    setWindowTitle(QStringLiteral("EMISSÃO DE NOTAS FISCAIS"));
    setMinimumWidth(520);
    auto* layout = new QVBoxLayout(this);

    GrbAluno = new QGroupBox(QStringLiteral("Aluno desta filial"), this);
    GrbAluno->setObjectName(QStringLiteral("GrbAluno"));
    auto* aluno = new QFormLayout(GrbAluno);
    EdtCod_Alu = edit(GrbAluno, "EdtCod_Alu", 0, true);
    EdtNom_Alu = edit(GrbAluno, "EdtNom_Alu", 0, true);
    EdtNom_Res = edit(GrbAluno, "EdtNom_Res", 0, true);
    EdtTotPrd = edit(GrbAluno, "EdtTotPrd", 0, true);
    EdtTotSer = edit(GrbAluno, "EdtTotSer", 0, true);
    LblTotPrd = new QLabel(QStringLiteral("Total de Produtos"), GrbAluno);
    LblTotSer = new QLabel(QStringLiteral("Total de Serviços"), GrbAluno);
    aluno->addRow(QStringLiteral("Código"), EdtCod_Alu);
    aluno->addRow(QStringLiteral("Nome"), EdtNom_Alu);
    aluno->addRow(QStringLiteral("Responsável"), EdtNom_Res);
    aluno->addRow(LblTotPrd, EdtTotPrd);
    aluno->addRow(LblTotSer, EdtTotSer);
    layout->addWidget(GrbAluno);

    GrbDestinatario = new QGroupBox(QStringLiteral("Dados da Nota Fiscal - Destinatário"), this);
    GrbDestinatario->setObjectName(QStringLiteral("GrbDestinatario"));
    auto* dst = new QFormLayout(GrbDestinatario);
    EdtNom_Dst = edit(GrbDestinatario, "EdtNom_Dst", 50);
    EdtNum_CPFCGCDst = edit(GrbDestinatario, "EdtNum_CPFCGCDst", 18);
    EdtIns_EstDst = edit(GrbDestinatario, "EdtIns_EstDst", 15);
    EdtEnd_Dst = edit(GrbDestinatario, "EdtEnd_Dst", 42);
    EdtBai_Dst = edit(GrbDestinatario, "EdtBai_Dst", 19);
    EdtCid_Dst = edit(GrbDestinatario, "EdtCid_Dst", 20);
    CbxUF_Dst = new QComboBox(GrbDestinatario);
    CbxUF_Dst->setObjectName(QStringLiteral("CbxUF_Dst"));
    // The blank first entry stands for no state; PreencheDestinatario falls back to it and
    // ValidaDestinatario takes it as missing.
    CbxUF_Dst->addItem(QString());
    db::Query uf(conexao(), "SELECT Cod_UF FROM TbUF ORDER BY Cod_UF");
    uf.exec();
    while (uf.next())
        CbxUF_Dst->addItem(uf.value(0).asString().trimmed());
    MskCEP_Dst = new QLineEdit(GrbDestinatario);
    MskCEP_Dst->setObjectName(QStringLiteral("MskCEP_Dst"));
    // In a Qt mask "0" allows a digit without requiring it, so an empty postcode is acceptable.
    // text() still returns the dash then, so an isEmpty test on it would not detect a blank field.
    MskCEP_Dst->setInputMask(QStringLiteral("00000-000;_"));
    dst->addRow(QStringLiteral("Nome"), EdtNom_Dst);
    dst->addRow(QStringLiteral("CPF / Nº Identidade / CGC"), EdtNum_CPFCGCDst);
    dst->addRow(QStringLiteral("Inscrição Estadual"), EdtIns_EstDst);
    dst->addRow(QStringLiteral("Endereço"), EdtEnd_Dst);
    dst->addRow(QStringLiteral("Bairro"), EdtBai_Dst);
    dst->addRow(QStringLiteral("Cidade"), EdtCid_Dst);
    dst->addRow(QStringLiteral("UF"), CbxUF_Dst);
    dst->addRow(QStringLiteral("CEP"), MskCEP_Dst);
    layout->addWidget(GrbDestinatario);

    BtnConfirma = new QPushButton(QStringLiteral("&CONFIRMA EMISSÃO"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    layout->addWidget(BtnConfirma);
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmEmiNF::Confirma);

    // textEdited fires for typing only, not for setText, so loading a document does not enable the
    // button here. The full check follows when the field is left.
    connect(EdtNom_Dst, &QLineEdit::textEdited, this, [this] { BtnConfirma->setEnabled(true); });
    connect(EdtNum_CPFCGCDst, &QLineEdit::textEdited, this, [this] {
        if (modoECF() != QLatin1String("N") && TipoDoc == QLatin1String("NF"))
            BtnConfirma->setEnabled(true);
    });
    connect(EdtNum_CPFCGCDst, &QLineEdit::editingFinished, this, [this] {
        TCheckDoc checador;
        // A valid number enables the button by itself, which matters where Flg_ImpNF is not "S".
        // Where it is "S", ValidaDestinatario runs afterwards and has the last word, so a good
        // number with no address still leaves the button disabled.
        if (!EdtNum_CPFCGCDst->text().trimmed().isEmpty()
            && ValidaDocumento(EdtNum_CPFCGCDst, checador, {}, QStringLiteral("CPF ou CGC informado inválido.")))
            BtnConfirma->setEnabled(true);
        if (emiteNF())
            ValidaDestinatario();
    });
    connect(EdtIns_EstDst, &QLineEdit::editingFinished, this, [this] {
        TCheckDoc checador;
        // The registration is checked for state "RJ" only; one from elsewhere, or an empty one,
        // goes straight to the general check.
        if (!EdtIns_EstDst->text().trimmed().isEmpty() && CbxUF_Dst->currentText() == QLatin1String("RJ")
            && !ValidaDocumento(EdtIns_EstDst, checador, QStringLiteral("moInsEst"), QStringLiteral("Inscrição estadual inválida.")))
            return;
        ValidaDestinatario();
    });
    for (QLineEdit* e : {EdtNom_Dst, EdtEnd_Dst, EdtBai_Dst, EdtCid_Dst})
        connect(e, &QLineEdit::editingFinished, this, [this] { ValidaDestinatario(); });
    // Connected after the combo is filled, so filling it triggers nothing. Unlike textEdited, this
    // signal also fires when code changes the index, so PreencheDestinatario can set off a
    // validation.
    connect(CbxUF_Dst, &QComboBox::currentIndexChanged, this, [this] { ValidaDestinatario(); });
    connect(MskCEP_Dst, &QLineEdit::editingFinished, this, [this] {
        AcertaCEPVazio(MskCEP_Dst);
        if (!MskCEP_Dst->hasAcceptableInput()) {
            ui::Prompts::error(QStringLiteral("Conteúdo do campo inválido !"));
            MskCEP_Dst->setFocus();
            return;
        }
        ValidaDestinatario();
    });
}

QString TFrmEmiNF::MensagemNaoEncontrado() const
{
    const QString codigo = QString::number(CodNF);
    QString m;
    if (Origem == QLatin1String("ESEtq"))
        m = QStringLiteral("ATENÇÃO !! Devolução ou Transferência") + codigo + QStringLiteral(" não encontrada.");
    else if (Origem == QLatin1String("DevVlrDiv"))
        m = QStringLiteral("ATENÇÃO !! Devolução ") + codigo + QStringLiteral(" não encontrada.");
    else if (Origem == QLatin1String("NFAvulsa"))
        m = QStringLiteral("ATENÇÃO !! NF avulsa ") + codigo + QStringLiteral(" não encontrado.");
    else if (Origem == QLatin1String("LiqSaldo") && ModoLiqSaldo == QLatin1String("C"))
        m = QStringLiteral("ATENÇÃO !! Devolução ") + codigo + QStringLiteral(" não encontrado.");
    else
        m = QStringLiteral("ATENÇÃO !! Recebimento ") + codigo + QStringLiteral(" não encontrado.");
    return m + QStringLiteral("\n\rEntre em contato com o administrador do sistema");
}

void TFrmEmiNF::Emite()
{
    const bool cupom = modoECF() != QLatin1String("N") && TipoDoc == QLatin1String("NF");
    if (TipoDoc == QLatin1String("RC")) {
        setWindowTitle(QStringLiteral("EMISSÃO DE RECIBO"));
        GrbDestinatario->setTitle(QStringLiteral("Dados do Recibo - Destinatário"));
    } else if (modoECF() != QLatin1String("N")) {
        setWindowTitle(QStringLiteral("EMISSÃO DE CUPOM FISCAL"));
        GrbDestinatario->setTitle(QStringLiteral("Dados do Cupom Fiscal - Destinatário"));
    }
    // Loading comes before the coupon layout below because CarregaNF ends by setting the confirm
    // button from the validation, and the coupon branch then overrides that. A row that is not
    // found means the form is not shown at all.
    if (!CarregaNF()) {
        ui::Prompts::error(MensagemNaoEncontrado());
        return;
    }
    if (cupom) {
        EdtNom_Dst->setEnabled(true);
        // A coupon needs just the name and the CPF or CGC. The labels are separate widgets of the
        // form layout, so each has to be looked up and hidden along with its field.
        for (QWidget* w : std::initializer_list<QWidget*>{EdtIns_EstDst, EdtEnd_Dst, EdtBai_Dst, EdtCid_Dst, CbxUF_Dst, MskCEP_Dst}) {
            w->hide();
            if (auto* f = qobject_cast<QFormLayout*>(GrbDestinatario->layout()))
                if (QWidget* rotulo = f->labelForField(w))
                    rotulo->hide();
        }
        BtnConfirma->setEnabled(true);
        EdtNom_Dst->setFocus();
    }
    ui::runModal(*this);
}

// Picks the addressee from two sources: the student's earlier document, proposed by
// ExibeAlunoFilial, and the row itself. The flag is reset first because the rest of the method
// reads it to learn whether a proposal is already in the fields. False means that the row does not
// exist.
bool TFrmEmiNF::CarregaNF()
{
    destinatarioProposto_ = false;
    db::Query q(conexao(), "SELECT * FROM TbNFEmitida WHERE Cod_NF = :COD_NF");
    q.bind("COD_NF", CodNF).exec();
    if (!q.first())
        return false;
    const auto campo = [&q](const char* nome) { return q.value(QString::fromLatin1(nome)).asString().trimmed(); };
    if (q.value("Cod_Alu").isNull())
        ExibeAlunoOutraFilial(campo("Nom_Dst"));
    else
        ExibeAlunoFilial(q.value("Cod_Alu").asInt());
    EdtTotSer->setText(TextoMoeda(q.value("Vlr_Ser").variant()));
    EdtTotPrd->setText(TextoMoeda(q.value("Vlr_Prd").variant()));
    // The order is a contract with PreencheDestinatario, which reads by index: postcode sixth and
    // state seventh, counting from zero. The columns of QryAchaUltDadosNF are read in the same
    // order.
    const QStringList daLinha{campo("Nom_Dst"), campo("Num_CPFCGCDst"), campo("Ins_EstDst"), campo("End_Dst"),
                              campo("Bai_Dst"), campo("Cid_Dst"), campo("CEP_Dst"), campo("UF_Dst")};
    const bool comAluno = !q.value("Cod_Alu").isNull();
    if (TipoDoc == QLatin1String("RC")) {
        if (sessao().Flg_GruFran.trimmed() != QLatin1String("G")) {
            // Here the row replaces even a proposal already shown. The fields are then locked if
            // the document has a student and is not a "DevVlrDiv"; a stock document without a
            // student stays editable.
            PreencheDestinatario(daLinha);
            if (Origem != QLatin1String("DevVlrDiv") && comAluno)
                BloqueiaDestinatario();
            else if (Origem == QLatin1String("ESEtq"))
                AspectoEstoque();
        } else {
            // The student's previous addressee, else the booking's own: never blanks over it.
            if (!destinatarioProposto_)
                PreencheDestinatario(daLinha);
            BloqueiaDestinatario();
        }
    } else {
        if (Origem == QLatin1String("NFAvulsa"))
            AspectoEstoque();
        else if (Origem == QLatin1String("ESEtq")) {
            if (OpcaoEstoque == QLatin1String("T"))
                BloqueiaDestinatario();
            else
                AspectoEstoque();
        }
        // For an invoice the earlier addressee wins over the row, whose own data are used only
        // when nothing was proposed.
        if (!destinatarioProposto_)
            PreencheDestinatario(daLinha);
    }
    // The result tells whether the data are complete, not whether the button is enabled, so the
    // notice can appear for a locked addressee as well.
    if (!ValidaDestinatario() && TipoDoc == QLatin1String("NF"))
        ui::Prompts::information(
            Origem == QLatin1String("DevVlrDiv")
                ? QStringLiteral("ATENÇÃO ! É necessário complementar os dados do remetente da nota fiscal para emissão da mesma.")
                : QStringLiteral("ATENÇÃO ! É necessário complementar os dados do destinatário da nota fiscal para emissão da mesma."));
    return true;
}

// Missing positions read as empty text. The state is set last, so the validation fired by a change
// of the combo already sees the other new values. An unknown state gives -1 from findText, which
// max turns into 0, the blank entry.
void TFrmEmiNF::PreencheDestinatario(const QStringList& v)
{
    EdtNom_Dst->setText(v.value(0));
    EdtNum_CPFCGCDst->setText(v.value(1));
    EdtIns_EstDst->setText(v.value(2));
    EdtEnd_Dst->setText(v.value(3));
    EdtBai_Dst->setText(v.value(4));
    EdtCid_Dst->setText(v.value(5));
    MskCEP_Dst->setText(v.value(6));
    CbxUF_Dst->setCurrentIndex(std::max(0, CbxUF_Dst->findText(v.value(7))));
}

void TFrmEmiNF::ExibeAlunoFilial(int codAlu)
{
    GrbAluno->setTitle(QStringLiteral("Aluno desta filial"));
    EdtCod_Alu->setVisible(true);
    EdtNom_Res->setVisible(true);
    EdtCod_Alu->setText(QString::number(codAlu));
    db::Query a(conexao(), "SELECT Nom_Alu, Flg_Res, Nom_Pai, Nom_Mae, Nom_Res FROM TbAlunos WHERE Cod_Alu = :COD_ALU");
    a.bind("COD_ALU", codAlu).exec();
    if (a.first()) {
        EdtNom_Alu->setText(a.value(0).asString());
        const QString res = a.value(1).asString().trimmed();
        // "A" shows a fixed text, "P" and "M" the father's or mother's name with a suffix, and any
        // other value the name in Nom_Res.
        EdtNom_Res->setText(res == QLatin1String("A")   ? QStringLiteral("O PRÓPRIO")
                            : res == QLatin1String("P") ? a.value(2).asString() + QStringLiteral("  (PAI)")
                            : res == QLatin1String("M") ? a.value(3).asString() + QStringLiteral("  (MÃE)")
                                                        : a.value(4).asString());
    }
    // Looks for addressee data from the student's other documents. Finding them sets
    // destinatarioProposto_, by which CarregaNF knows not to overwrite them in the branches that
    // respect a proposal.
    db::Query ult(conexao(), TDmCaixa2::QryAchaUltDadosNF);
    ult.bind("COD_ALU", codAlu).bind("COD_NF", CodNF).exec();
    if (ult.first()) {
        QStringList v;
        for (int i = 0; i < 8; ++i)
            v << ult.value(i).asString().trimmed();
        PreencheDestinatario(v);
        destinatarioProposto_ = true;
    }
}

void TFrmEmiNF::ExibeAlunoOutraFilial(const QString& nomDst)
{
    GrbAluno->setTitle(QStringLiteral("Aluno de outra filial"));
    EdtCod_Alu->setVisible(false);
    EdtNom_Res->setVisible(false);
    EdtNom_Alu->setText(nomDst);
}

void TFrmEmiNF::AspectoEstoque()
{
    GrbAluno->setTitle(QString());
    LblTotSer->setEnabled(false);
    EdtTotSer->setEnabled(false);
    EdtNom_Alu->setVisible(false);
    if (auto* f = qobject_cast<QFormLayout*>(GrbAluno->layout()))
        if (QWidget* rotulo = f->labelForField(EdtNom_Alu))
            rotulo->setVisible(false);
}

// Locks the whole group box, which disables its child fields too. The button is enabled
// explicitly, and later calls of ValidaDestinatario keep it so because they see the group
// disabled; otherwise a locked, incomplete addressee could not be confirmed.
void TFrmEmiNF::BloqueiaDestinatario()
{
    if (Origem != QLatin1String("ESEtq")) {
        if (sessao().Flg_GruFran.trimmed() == QLatin1String("G")) {
            LblTotPrd->setEnabled(false);
            EdtTotPrd->setEnabled(false);
        }
    } else {
        AspectoEstoque();
    }
    GrbDestinatario->setEnabled(false);
    BtnConfirma->setEnabled(true);
}

// With Flg_ImpNF at "S" the name, address, city and state are required, while the document number,
// district and postcode may be blank. Otherwise the name alone is required, and only if
// Flg_ImpNomECF is "S". A name without a city thus fails in the first case and passes in the
// second.
bool TFrmEmiNF::ValidaDestinatario()
{
    bool ok = true;
    if (emiteNF()) {
        AcertaCEPVazio(MskCEP_Dst);
        ok = !EdtNom_Dst->text().trimmed().isEmpty() && !EdtEnd_Dst->text().trimmed().isEmpty()
             && !EdtCid_Dst->text().trimmed().isEmpty() && !CbxUF_Dst->currentText().isEmpty();
    } else if (sessao().Flg_ImpNomECF.trimmed() == QLatin1String("S")) {
        ok = !EdtNom_Dst->text().trimmed().isEmpty();
    }
    BtnConfirma->setEnabled(GrbDestinatario->isEnabled() ? ok : true);
    return ok;
}

// ImpNF reports nothing back, so the form closes after it even when the printer choice was
// cancelled or the printing failed; the row in the database tells the outcome. Only a coupon route
// that is assigned and returns false keeps the form open.
void TFrmEmiNF::Confirma()
{
    if (emiteNF() || TipoDoc == QLatin1String("RC"))
        ImpNF();
    else if (modoECF() != QLatin1String("N") && ImpCupomFiscal() && !ImpCupomFiscal()(*this))
        return;
    accept();
}

// Decides whether MarcaEmitido touches the database. A "DevVlrDiv" is marked for either document
// type, a "LiqSaldo" receipt only in mode "C", and for the other origins only an invoice is. A
// receipt from "OpeRcb" is therefore printed and numbered but not marked.
bool TFrmEmiNF::AtualizaLinha() const
{
    if (Origem == QLatin1String("DevVlrDiv"))
        return true;
    if (Origem == QLatin1String("LiqSaldo"))
        return ModoLiqSaldo == QLatin1String("C") || TipoDoc == QLatin1String("NF");
    return TipoDoc == QLatin1String("NF");
}

// Numbers the document in one transaction (a document numbered before keeps its number); the error is shown
// after the rollback.
bool TFrmEmiNF::Numera()
{
    // Without number generation the step counts as done, NumDoc keeps its value and printing goes
    // on.
    if (GeraNumero != QLatin1String("S"))
        return true;
    const bool recibo = TipoDoc == QLatin1String("RC");
    // The cursor and the transaction are locals of the try block, so both are destroyed before a
    // handler opens its message.
    try {
        ui::WaitCursor espera;
        db::Transaction t(conexao());
        const QString uf = CbxUF_Dst->currentText().trimmed();
        db::Query q(conexao(), "SELECT NumGer FROM SpGeraNF(:CodNF, :NomDst, :NumCPFDst, :InsEstDst, :EndDst, :BaiDst, "
                               ":CidDst, :CEPDst, :UFDst, :Flg_EntSai, :Flg_NFRec, :RB)");
        q.bind("CodNF", CodNF).bind("NomDst", EdtNom_Dst->text()).bind("NumCPFDst", EdtNum_CPFCGCDst->text());
        q.bind("InsEstDst", EdtIns_EstDst->text()).bind("EndDst", EdtEnd_Dst->text()).bind("BaiDst", EdtBai_Dst->text());
        // An untouched postcode or state is stored as none, never as the mask's bare dash or an empty text.
        const QVariant nulo(QMetaType::fromType<QString>());
        const QString cep = MskCEP_Dst->text();
        q.bind("CidDst", EdtCid_Dst->text()).bind("CEPDst", SoDigitos(cep).isEmpty() ? nulo : QVariant(cep));
        q.bind("UFDst", uf.isEmpty() ? nulo : QVariant(uf));
        q.bind("Flg_EntSai", TDmCaixa2::instance().TipoCFO2(CodNF) == QLatin1String("S") ? "S" : "E");
        q.bind("Flg_NFRec", recibo ? "R" : "N").bind("RB", "N").exec();
        // No row is treated as a failure by throwing, so the transaction is left without a commit,
        // just as after a database error.
        if (!q.first())
            throw std::runtime_error("sem número");
        NumDoc = q.value(0).asInt();
        t.commit();
        return true;
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    } catch (const std::exception&) {
        ui::Prompts::error(recibo ? QStringLiteral("Erro na atualização do número do Recibo. O recibo não pode ser emitido, entre em "
                                                   "contato com o administrador do sistema.")
                                  : QStringLiteral("Erro na atualização do número da Nota Fiscal. A nota não pode ser emitida, "
                                                   "entre em contato com o administrador do sistema."));
    }
    return false;
}

// A printed document is marked emitted, with its number in its movements' histories, in one transaction; until
// then it stays among the documents to emit.
void TFrmEmiNF::MarcaEmitido()
{
    // Runs after the paper is out, so an error below is only shown: the number is already
    // committed and the row stays unmarked.
    if (!AtualizaLinha())
        return;
    try {
        ui::WaitCursor espera;
        db::Transaction t(conexao());
        TDmCaixa2::instance().UpdNFEmi(CodNF, TipoDoc);
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Each early return leaves the document as it was, since nothing is written before Numera. The
// last line relies on short-circuit evaluation: no number means no printing, and no successful
// printing means no marking.
void TFrmEmiNF::ImpNF()
{
    BtnConfirma->setEnabled(false);
    TFrmPIEmiNF impressora(this, TipoDoc);
    if (ui::runModal(impressora) != QDialog::Accepted)
        return;
    // Read again after the printer dialog, because the document may have been emitted elsewhere
    // while this form was open.
    if (TDmCaixa2::instance().VerNFEmi(sessao().Sgl_Uni, CodNF).FlgSit == QLatin1String("E")) {
        ui::Prompts::error(QStringLiteral("Atenção: esta NF já foi emitida."));
        return;
    }
    if (impressora.ParaImpressora())
        ui::Prompts::information(QStringLiteral("Certifique-se que o formulário apropriado está posicionado corretamente"));
    // Locked from here on, so that what Numera stores is what stays on the screen.
    GrbDestinatario->setEnabled(false);
    if (Numera() && ImprimeDocumento(impressora))
        MarcaEmitido();
}

bool TFrmEmiNF::ImprimeDocumento(TFrmPIEmiNF& impressora)
{
    ui::WaitCursor espera;
    const bool recibo = TipoDoc == QLatin1String("RC");
    try {
        db::Connection& c = conexao();
        TFrmImpEmiNF imp(c, Origem, PosicoesNF::Carrega(c, sessao().Sgl_Uni, impressora.Impressora()));
        const QString codCFO = QryEmiNF::CodCFORecebimento(c);
        const int maxSer = recibo ? 0 : sessao().Num_MaxIteSerSai;
        // A limit of 0 is passed for no limit. Products are unlimited for receipts, for these two
        // origins and for a loose invoice of entry type; services only for receipts.
        const bool semLimiteProdutos = recibo || Origem == QLatin1String("DevVlrDiv") || Origem == QLatin1String("LiqSaldo")
                                       || (Origem == QLatin1String("NFAvulsa") && TDmCaixa2::instance().TipoCFO2(CodNF) == QLatin1String("E"));
        const int maxPrd = semLimiteProdutos ? 0 : sessao().Num_MaxItePrdSai;
        const QList<int> servicos = QryEmiNF::LinhasServico(c, CodNF);
        const QStringList produtos = QryEmiNF::CodigosProduto(c, CodNF);
        LimitesFolha limites = QryEmiNF::PrimeiraFolha(servicos, produtos, maxSer, maxPrd);
        QList<LinhaEmiNF> linhas = QryEmiNF::Abre(c, CodNF, limites, codCFO);
        if (linhas.isEmpty()) {
            ui::Prompts::error(recibo ? QStringLiteral("Erro na emissão do Recibo. A nota não pode ser emitida, entre em contato com o "
                                                       "administrador do sistema.")
                                      : QStringLiteral("Erro na emissão da Nota Fiscal. A nota não pode ser emitida, entre em contato "
                                                       "com o administrador do sistema."));
            return false;
        }
        const QString entSai = TDmCaixa2::instance().TipoCFO2(CodNF);
        const bool reembolso = Origem == QLatin1String("DevVlrDiv") || (Origem == QLatin1String("LiqSaldo") && ModoLiqSaldo == QLatin1String("C"));
        const bool especial = Origem == QLatin1String("DevVlrDiv") || Origem == QLatin1String("LiqSaldo");
        report::PageModel paginas;
        // The order of these tests matters. "DevVlrDiv" gives a refund receipt for "RC" and an
        // entry invoice for "NF". "LiqSaldo" in mode "C" gives a refund receipt for both types,
        // while mode "D" falls through to the outgoing receipt or the invoice sheets. Other
        // origins go by the CFO type first, and only then by the document type.
        if (reembolso && (recibo || Origem == QLatin1String("LiqSaldo")))
            paginas = imp.QRPImpEmiRcEnt(linhas, impressora.Copias());
        else if ((Origem == QLatin1String("DevVlrDiv") && !recibo) || (!especial && entSai == QLatin1String("E")))
            paginas = imp.QRPImpEmiNFEnt(linhas);
        else if (recibo) {
            QString titulo;
            if (Origem == QLatin1String("ESEtq"))
                titulo = OpcaoEstoque == QLatin1String("D")   ? QStringLiteral("RECIBO DE DEVOLUÇÃO DE PRODUTOS")
                         : OpcaoEstoque == QLatin1String("T") ? QStringLiteral("RECIBO DE TRANSFERÊNCIA DE PRODUTOS")
                                                              : QString();
            paginas = imp.QRPImpEmiRcSai(linhas, impressora.Copias(), titulo);
        } else {
            for (;;) {
                // Whether more follows must be known before the sheet is drawn, because totals go
                // on the last one only. With three sheets, mais is true, true and false, and the
                // limits move on after the first two. All sheets gather in the same model.
                const bool mais = QryEmiNF::HaMais(servicos, produtos, limites);
                imp.QRPImpEmiNFSai(linhas, !mais, paginas);
                if (!mais)
                    break;
                limites = QryEmiNF::ProximaFolha(servicos, produtos, limites, maxSer, maxPrd);
                linhas = QryEmiNF::Abre(c, CodNF, limites, codCFO);
            }
        }
        // Kept before printing, so the pages can be read even when Imprime returns false.
        UltimasPaginas = paginas;
        return impressora.Imprime(paginas);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    } catch (const std::exception&) {
        ui::Prompts::error(QStringLiteral("Impressora com problema, tente novamente."));
    }
    return false;
}

namespace {

QString EscolheTipoDoc(QWidget* dono, const ServicoEmissao::Documento& doc)
{
    // With neither invoice nor coupon available the receipt is the only kind, so no question is
    // asked.
    if (!emiteNF() && modoECF() == QLatin1String("N"))
        return QStringLiteral("RC");
    TFrmDlgRecNF dlg(dono);
    dlg.TotProdutos = doc.TotProdutos;
    dlg.TotServicos = doc.TotServicos;
    dlg.EntSai = doc.EntSai;
    dlg.PreencheTipos();
    // An empty code tells the caller that the user cancelled, as the labels offered by Opcoes all
    // map to a code.
    if (ui::runModal(dlg) != QDialog::Accepted)
        return {};
    return TipoDocDaEscolha(dlg.Escolha());
}

void Emite(QWidget* dono, int codNF, const QString& origem, const QString& tipoDoc, const QString& modoLiqSaldo)
{
    TFrmEmiNF f(dono, codNF);
    f.Origem = origem;
    f.TipoDoc = tipoDoc;
    // An empty mode keeps the form's default "D" instead of erasing it.
    if (!modoLiqSaldo.isEmpty())
        f.ModoLiqSaldo = modoLiqSaldo;
    f.Emite();
}

// The comma expression makes both assignments while this variable is initialised and then yields
// true. Nothing reads the variable; it exists for that side effect, and callers of ServicoEmissao
// need not include this form.
const bool servicoRegistrado = (ServicoEmissao::instance().EscolheTipoDoc = EscolheTipoDoc,
                                ServicoEmissao::instance().Emite = Emite, true);

}  // namespace
