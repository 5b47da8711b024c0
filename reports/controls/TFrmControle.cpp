/*
 * Gives the control screens their common frame and the functions that open a student's records in
 * other areas. Those functions look up a registered dialog or a service callback and do nothing
 * when it is absent. In the frame, a change of period or course line passes through
 * PeriodoOuLinhaMudou to the derived screen's Recarrega, and a typed date gets there through
 * DataMudou. Both hold back while montando_ is set, so a derived constructor builds its widgets,
 * calls MontaMestreDetalhe and ends with Inicia, which lifts the guard and makes the first read.
 */
#include "reports/controls/TFrmControle.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/ServicoFCE.h"
#include "core/data/ServicoFCH.h"
#include "core/data/ServicoLIEV.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/PeriodosSessao.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace controles {

namespace {

// A modal record of another area, made by its registry name with the properties given; nothing when the area
// is not in the program.
void abreRegistrada(QWidget* dono, const QString& nome, const QList<QPair<const char*, QVariant>>& propriedades)
{
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(nome);
    if (!e || !e->create)
        return;
    // The block ends the wait cursor before the dialog runs. `w` owns the dialog in spite of its
    // parent and deletes it on return, so a dialog opened this way must not delete itself on
    // close.
    std::unique_ptr<QWidget> w;
    {
        const ui::WaitCursor espera;
        w.reset(e->create(dono));
    }
    auto* d = qobject_cast<QDialog*>(w.get());
    if (!d)
        return;
    // Set after construction and before the modal run, so the dialog cannot count on these values
    // in its constructor.
    for (const auto& [nomePropriedade, valor] : propriedades)
        d->setProperty(nomePropriedade, valor);
    ui::runModal(*d);
}

}  // namespace

DataDigitada ClassificaData(const QString& texto, QDate* data)
{
    const QString t = texto.trimmed();
    // Emptiness is tested before length, so a text that DataVazia accepts is not taken for an
    // incomplete date.
    if (t.isEmpty() || DataVazia(t))
        return DataDigitada::Vazia;
    // "31/02/20" has 8 characters and waits for more; "31/02/2026" has all 10, goes on to the
    // conversion and is refused there as no date.
    if (t.size() < 10)
        return DataDigitada::Incompleta;
    const QDate d = QDate::fromString(t, QString::fromLatin1(FormatoData));
    if (!d.isValid())
        return DataDigitada::Invalida;
    // The output is written for a valid date alone; in the other cases the caller's value stays as
    // it was.
    if (data)
        *data = d;
    return DataDigitada::Valida;
}

bool TemFF() { return bool(ServicoCaixa::instance().AbreFichaFinanceira); }

bool TemFI()
{
    // The same test abreRegistrada makes, so a command enabled by it finds something to create.
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(QStringLiteral("TFrmFI"));
    return e && e->create;
}

bool TemHE()
{
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(QStringLiteral("TFrmHE"));
    return e && e->create;
}

void AbreFI(QWidget* dono, int codAlu, const QString& origem)
{
    if (codAlu == 0)
        return;
    QList<QPair<const char*, QVariant>> propriedades{{"CodAluno", codAlu}};
    // Without a text the property is not set at all, which leaves the dialog its own default.
    if (!origem.isEmpty())
        propriedades.append({"Origem", origem});
    abreRegistrada(dono, QStringLiteral("TFrmFI"), propriedades);
}

void AbreFF(QWidget* dono, TListFF& lista, int codAlu, const QString& periodo)
{
    ServicoCaixa& caixa = ServicoCaixa::instance();
    if (codAlu != 0 && caixa.AbreFichaFinanceira)
        caixa.AbreFichaFinanceira(dono, lista, codAlu, QString(), periodo);
}

void AbreHE(QWidget* dono, int codAlu, const QString& nome)
{
    // The code goes as text here, while AbreFI passes the same property as a number; each dialog
    // gets its own form.
    if (codAlu != 0)
        abreRegistrada(dono, QStringLiteral("TFrmHE"), {{"CodAluno", QString::number(codAlu)}, {"NomAluno", nome}});
}

void AbreFCH(QWidget* dono, int codAlu, const QString& periodo)
{
    if (codAlu != 0 && ServicoFCH::instance().AbreAluno)
        ServicoFCH::instance().AbreAluno(dono, periodo, codAlu);
}

void AbreFCE(QWidget* dono, const ChaveMatricula& turma)
{
    if (ServicoFCE::instance().AbreTurma)
        ServicoFCE::instance().AbreTurma(dono, turma.Num_Per, turma.Cod_Cur, turma.Num_Niv, turma.Num_Tur);
}

void AbreLIEV(QWidget* dono, const QString& periodoMostrado, const QString& nome)
{
    if (ServicoLIEV::instance().AbreBI)
        ServicoLIEV::instance().AbreBI(dono, periodoMostrado, nome);
}

}  // namespace controles

void TFrmControle::AdicionaRegistros(const QStringList& quais, std::function<controles::AlunoAtual()> atual,
                                     const QString& origemFI)
{
    // Kept and called at each click, so whatever it captures must live as long as the screen.
    alunoAtual_ = std::move(atual);
    origemFI_ = origemFI;
    for (const QString& qual : quais) {
        auto* b = new QPushButton(qual, this);
        // The record's name is the caption, part of the object name and the key for AbreRegistro.
        // HabilitaRegistros recognises LIEV by the caption, so a changed or translated caption
        // would break that test.
        b->setObjectName(QStringLiteral("Btn") + qual);
        b->setEnabled(false);
        registrosLayout_->addWidget(b);
        registros_ << b;
        connect(b, &QPushButton::clicked, this, [this, qual] { AbreRegistro(qual); });
    }
}

void TFrmControle::HabilitaRegistros(bool comAlunos)
{
    // With students listed but no AbreBI, the other buttons go on and LIEV stays off; with an
    // empty list all go off.
    for (QPushButton* b : registros_)
        b->setEnabled(comAlunos && (b->text() != QLatin1String("LIEV") || bool(ServicoLIEV::instance().AbreBI)));
}

void TFrmControle::AbreRegistro(const QString& qual)
{
    // Asked again at the click, so it is the row current now; code 0 means there is no student and
    // nothing opens.
    const controles::AlunoAtual a = alunoAtual_();
    if (a.Cod_Alu == 0)
        return;
    const ui::WaitCursor espera;
    // FI, FF and HE go by the student's code. LIEV goes by the name and wants the period in its
    // shown form, hence the conversion with 1, against the 0 that PeriodoEfetivo uses to get the
    // stored form.
    if (qual == QLatin1String("FI"))
        controles::AbreFI(this, a.Cod_Alu, origemFI_);
    else if (qual == QLatin1String("FF"))
        AbreFF(a.Cod_Alu);
    else if (qual == QLatin1String("HE"))
        controles::AbreHE(this, a.Cod_Alu, a.Nom_Alu);
    else if (qual == QLatin1String("LIEV"))
        controles::AbreLIEV(this, ConvertePeriodo(PeriodoEfetivo(), 1), a.Nom_Alu);
}

TFrmControle::TFrmControle(const QString& titulo, bool comLinhaCurso, QWidget* parent) : QWidget(parent)
{
    // Closing the window deletes it, so a screen has to be created with new and not be used after
    // it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    LblPeriodo = new QLabel(QStringLiteral("Período :"), this);
    CbxPeriodo = new QComboBox(this);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    // Both layouts stay without a parent until MontaMestreDetalhe places them, so widgets can be
    // added to them before that.
    Topo = new QHBoxLayout;
    registrosLayout_ = new QHBoxLayout;
    Topo->addWidget(LblPeriodo);
    Topo->addWidget(CbxPeriodo);
    if (comLinhaCurso) {
        RbtRegular = new QRadioButton(QStringLiteral("Curso Regular"), this);
        RbtLirvane = new QRadioButton(QStringLiteral("Curso Lirvane"), this);
        RbtRegular->setChecked(true);
        // A group of their own: left to the window's auto-exclusive radios, clicking the checked one found another
        // checked radio deeper in the window and unchecked it, leaving no course chosen.
        auto* linha = new QButtonGroup(this);
        linha->addButton(RbtRegular);
        linha->addButton(RbtLirvane);
        Topo->addWidget(RbtRegular);
        Topo->addWidget(RbtLirvane);
        // One radio of the pair is enough: each switch toggles both, and connecting the two would
        // read the list twice.
        connect(RbtRegular, &QRadioButton::toggled, this, &TFrmControle::PeriodoOuLinhaMudou);
    }
    // Derived screens place widgets on either side of this stretch by their position relative to
    // it, so it must remain the last item added here.
    Topo->addStretch();
    PeriodosAoRedor(3, 3);
    connect(CbxPeriodo, &QComboBox::currentIndexChanged, this, &TFrmControle::PeriodoOuLinhaMudou);
}

void TFrmControle::PeriodosAoRedor(int antes, int depois) { controles::PeriodosDaSessao(CbxPeriodo, antes, depois); }

// Screens made without the switch have null radios and count as the regular course.
bool TFrmControle::CursoLirvane() const { return RbtLirvane && RbtLirvane->isChecked(); }

QString TFrmControle::PeriodoEfetivo() const
{
    // The combo keeps its period while the course line is chosen, but it is ignored here.
    if (CursoLirvane())
        return App::instance().session().sNumPerLV;
    return ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0);
}

void TFrmControle::MontaMestreDetalhe(QWidget* mestre, QWidget* detalhe, int pesoDetalhe, const QString& legendaQtde)
{
    // LblQtde is null until this point, so a Recarrega that writes the count needs this call to
    // come before Inicia.
    LblQtde = new QLabel(this);
    LblQtde->setObjectName(QStringLiteral("LblQtde"));
    auto* meio = new QHBoxLayout;
    meio->addWidget(mestre, 1);
    meio->addWidget(detalhe, pesoDetalhe);
    auto* base = new QHBoxLayout;
    base->addWidget(new QLabel(legendaQtde, this));
    base->addWidget(LblQtde);
    base->addStretch();
    base->addLayout(registrosLayout_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    layout->addLayout(meio, 1);
    layout->addLayout(base);
    resize(1100, 600);
}

void TFrmControle::Inicia()
{
    // Lifted first, since PeriodoOuLinhaMudou returns at once while it is set. The read is left to
    // the derived constructor because Recarrega is pure virtual and cannot be reached from the
    // base's own.
    montando_ = false;
    PeriodoOuLinhaMudou();
}

void TFrmControle::PeriodoOuLinhaMudou()
{
    if (montando_)
        return;
    // The course line has a period of its own, so the combo and its label are disabled while it is
    // chosen.
    LblPeriodo->setEnabled(!CursoLirvane());
    CbxPeriodo->setEnabled(!CursoLirvane());
    Recarrega();
}

void TFrmControle::ReleAoDigitarData(QLineEdit* campo)
{
    connect(campo, &QLineEdit::textChanged, this, &TFrmControle::DataMudou);
}

void TFrmControle::DataMudou(const QString& texto)
{
    // Runs at each change of the text, so the incomplete stages of typing pass in silence;
    // clearing the field reads the list again just as a full date does.
    switch (controles::ClassificaData(texto)) {
    case controles::DataDigitada::Vazia:
    case controles::DataDigitada::Valida:
        // A date put in the field while the screen is being built does not read; Inicia will.
        if (!montando_)
            Recarrega();
        break;
    case controles::DataDigitada::Invalida:
        ui::Prompts::error(QStringLiteral("Data inválida."));
        break;
    case controles::DataDigitada::Incompleta:
        break;
    }
}
