/*
 * Prints blank time sheets for teachers, one sheet per class, plus one per teacher for extra
 * activities. Imprime runs the dialog, then Gera turns the chosen period, course types and teacher
 * into the parameters of one query, and each row returned becomes a full-page detail band. The two
 * kinds of sheet share that band: a row without Turma is an extra-activity sheet, and conditions
 * on the elements show or hide what differs. The month is only printed on the sheets; the classes
 * are selected by period.
 */
#include "classes/staff/TFrmPIIFOPPP.h"

#include "classes/staff/MesAno.h"
#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConPro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The not-cancelled classes of the period of the chosen course types, and, for extra activities, one line per
// teacher who is also a user of the system; each with the branch's data. Ordered one sheet after another.
const char* const kFolhas = R"(
SELECT * FROM (
SELECT N.Sgl_Niv || '.' || T.Num_Tur AS Turma, to_char(T.Hor_Ini, 'HH24:MI') AS Hor_Ini,
       to_char(T.Hor_Fim, 'HH24:MI') AS Hor_Fim, T.Flg_DiaAul, T.Num_Itv, to_char(T.Dat_IniLic, 'HH24:MI') AS Dat_IniLic,
       to_char(T.Dat_FimLic, 'HH24:MI') AS Dat_FimLic, P.Nom_Cop, FnRemProfessor(U.Cod_Emp, P.Num_Rem, P.Num_RemQUIB) AS Num_REM,
       P.CTPS, P.Ser_CTPS, P.Dsc_Fun,
       CASE C.Tip_Cur WHEN 'R' THEN 'CURSO REGULAR' ELSE 'CURSO DE REVISÃO' END AS Curso,
       U.Sgl_Uni, U.Raz_Soc, U.Nom_Ope, U.CGC, U.End_Uni, U.Bai, U.Cid, U.UF, U.CEP, U.Cod_Cnt,
       C.Tip_Cur || P.Nom_Cop || N.Sgl_Niv || '.' || lpad(T.Num_Tur::text, 4, '0') AS Quebra
  FROM TbTurmas T
  JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur
  JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro
  LEFT JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv
  CROSS JOIN (SELECT * FROM TbUnidades WHERE Sgl_Uni = :Unidade) U
 WHERE T.Num_Per = :Num_Periodo AND T.Dat_Can IS NULL
   AND (CAST(:Todos AS boolean) OR T.Cod_Pro = :Cod_Pro)
   AND strpos(:Opcoes, C.Tip_Cur) > 0
UNION ALL
SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, P.Nom_Cop, FnRemProfessor(U.Cod_Emp, P.Num_Rem, P.Num_RemQUIB),
       P.CTPS, P.Ser_CTPS, P.Dsc_Fun, 'ATIVIDADE EXTRA',
       U.Sgl_Uni, U.Raz_Soc, U.Nom_Ope, U.CGC, U.End_Uni, U.Bai, U.Cid, U.UF, U.CEP, U.Cod_Cnt, 'E' || P.Nom_Cop || 'null'
  FROM TbProfessor P
  CROSS JOIN (SELECT * FROM TbUnidades WHERE Sgl_Uni = :Unidade) U
 WHERE CAST(:Extras AS boolean) AND (CAST(:Todos AS boolean) OR P.Cod_Pro = :Cod_Pro)
   AND EXISTS (SELECT 1 FROM TbUsuarios S WHERE S.Cod_Pro = P.Cod_Pro)
) F ORDER BY Quebra)";

}  // namespace

// Starts with every course type ticked and the single-teacher option selected. The teacher comes
// from a search dialog, so EdtNomHor only displays the name while codPro_ holds the key the query
// uses.
TFrmPIIFOPPP::TFrmPIIFOPPP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPIIFOPPP"));
    setWindowTitle(QStringLiteral("SELEÇÃO PARA IMPRIMIR FPP - FOLHA DE PONTO DOS PROFESSORES"));
    auto* layout = new QVBoxLayout(this);
    auto* nota = new QLabel(QStringLiteral("Para imprimir as folhas de ponto dos professores, cadastre os professores no "
                                           "Cadastro de Acesso ao Sistema (com o campo 'É professor' marcado)."),
                            this);
    nota->setWordWrap(true);
    layout->addWidget(nota);
    auto* form = new QFormLayout;
    CbxPeriodo = new QComboBox(this);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    CbxPeriodo->setToolTip(QStringLiteral("Seleciona Período"));
    const QString atual = App::instance().session().Num_PerAtu;
    // An error while loading the periods is shown and the dialog still opens, since Imprime
    // constructs it outside its own try block.
    try {
        PreenchePeriodos(atual, CbxPeriodo, 1, 2, 2);
        // The box shows periods in the form ConvertePeriodo gives with 1; Gera converts the chosen
        // text back with 0 before binding it.
        SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(atual, 1));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    form->addRow(QStringLiteral("Período"), CbxPeriodo);
    EdtMesAno = mesano::Campo(this, "EdtMesAno");
    form->addRow(QStringLiteral("Mês/Ano"), EdtMesAno);
    layout->addLayout(form);
    auto* cursos = new QGroupBox(QStringLiteral("Cursos"), this);
    auto* c = new QHBoxLayout(cursos);
    ChkReg = new QCheckBox(QStringLiteral("Regulares"), cursos);
    ChkReg->setObjectName(QStringLiteral("ChkReg"));
    ChkRev = new QCheckBox(QStringLiteral("Revisão"), cursos);
    ChkRev->setObjectName(QStringLiteral("ChkRev"));
    ChkAtvExt = new QCheckBox(QStringLiteral("Atividades Extras"), cursos);
    ChkAtvExt->setObjectName(QStringLiteral("ChkAtvExt"));
    for (QCheckBox* b : {ChkReg, ChkRev, ChkAtvExt}) {
        b->setChecked(true);
        c->addWidget(b);
    }
    layout->addWidget(cursos);
    auto* professor = new QGroupBox(QStringLiteral("Professor"), this);
    auto* p = new QGridLayout(professor);
    RbtSel = new QRadioButton(QStringLiteral("Professor Selecionado"), professor);
    RbtSel->setObjectName(QStringLiteral("RbtSel"));
    RbtSel->setChecked(true);
    RbtTodos = new QRadioButton(QStringLiteral("Todos os Professores"), professor);
    RbtTodos->setObjectName(QStringLiteral("RbtTodos"));
    EdtNomHor = CampoLeitura(professor, "EdtNomHor");
    auto* escolhe = Botao(professor, "BtnPro", QStringLiteral("..."), QStringLiteral("Seleciona um Professor"));
    p->addWidget(RbtSel, 0, 0);
    p->addWidget(RbtTodos, 0, 1);
    p->addWidget(EdtNomHor, 1, 0);
    p->addWidget(escolhe, 1, 1);
    layout->addWidget(professor);
    QPushButton* ok = nullptr;
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), ok, cancela));

    // Accepting the search is not enough: Selecionou must be set as well, otherwise the earlier
    // teacher stays. Position 1 of Valores is taken as the teacher's key and position 3 as the
    // name, so both depend on the column order of this search type.
    connect(escolhe, &QPushButton::clicked, this, [this] {
        TFrmConPro pesquisa(this);
        pesquisa.TipoPesquisa = 0;
        if (ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.Selecionou)
            EscolheProfessor(pesquisa.ObjTelaPro.Valores.value(1).toInt(),
                             pesquisa.ObjTelaPro.Valores.value(3).toString().trimmed());
    });
    // Returns the focus to a filled-in but invalid month, and lets a blank one be left for the
    // moment.
    connect(EdtMesAno, &QLineEdit::editingFinished, this, [this] {
        if (!mesano::EmBranco(EdtMesAno->text()) && !mesano::Le(EdtMesAno->text()).isValid())
            EdtMesAno->setFocus();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Confere())
            accept();
    });
}

// Sets key and name together, so that the name displayed and the teacher the query filters on stay
// the same person. Choosing a teacher does not change the radio buttons.
void TFrmPIIFOPPP::EscolheProfessor(int codPro, const QString& nomHor)
{
    codPro_ = codPro;
    EdtNomHor->setText(nomHor);
}

// Guards the OK button: while the month does not parse, the dialog stays open. The text goes onto
// the sheets exactly as typed, so this is the check it passes before printing.
bool TFrmPIIFOPPP::Confere() { return mesano::Le(EdtMesAno->text()).isValid(); }

report::PageModel TFrmPIIFOPPP::Gera() const
{
    // Collects the Tip_Cur letters to accept, which the SQL looks up with strpos. With both boxes
    // ticked the string is RV, and a revision class, V, is found at position 2 and kept. Extra
    // activities have no letter here because they come from the second half of the UNION, switched
    // by its own flag.
    const QString opcoes = QString(ChkReg->isChecked() ? "R" : "") + (ChkRev->isChecked() ? "V" : "");
    db::Query q(App::instance().DtbRADEZE(), QString::fromUtf8(kFolhas));
    q.bind("Unidade", App::instance().session().Sgl_Uni)
        .bind("Num_Periodo", ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0))
        .bind("Todos", RbtTodos->isChecked())
        .bind("Cod_Pro", codPro_)
        .bind("Opcoes", opcoes)
        .bind("Extras", ChkAtvExt->isChecked())
        .exec();
    // The names come from the first SELECT of the UNION, which means the second one must keep the
    // same columns in the same order.
    QStringList campos;
    for (int i = 0; i < q.record().count(); ++i)
        campos << q.record().fieldName(i);
    // A computed column with no counterpart in the query. It has to remain last, because the loop
    // below stops one short of the list and the value is appended after it.
    campos << QStringLiteral("DiasAula");
    QList<QVariantList> linhas;
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < campos.size() - 1; ++i)
            linha << q.value(i).variant();
        // Turns the stored day flags into readable text once per row, so the band can print it
        // like an ordinary field.
        linha << DiasAulaParaTexto(q.value("Flg_DiaAul").asString());
        linhas << linha;
    }
    const QString mesAno = EdtMesAno->text();
    report::Report rpt;
    rpt.documentName = QStringLiteral("FPP - FOLHA DE PONTO DOS PROFESSORES");
    rpt.skipWhenEmpty = true;
    // Each row fills one 250 mm band on a page of its own. No grouping is needed, and a teacher
    // with three classes gets three sheets.
    report::Band& b = rpt.detail(250);
    b.newPage();
    // Label and field name are copied into the returned function, which is called for each row at
    // render time.
    const auto texto = [](const QString& rotulo, const QString& campo) {
        return [rotulo, campo](const report::Context& c) { return rotulo + c.text(campo); };
    };
    // Turma decides the kind of sheet: the extra-activity half of the query returns NULL for it.
    // The two tests are exact opposites, so an element tied to one never appears together with an
    // element tied to the other.
    const auto aula = [](const report::Context& c) { return !c.field("Turma").isNull(); };
    const auto extra = [](const report::Context& c) { return c.field("Turma").isNull(); };
    b.text({0, 0, 190, 7}, QStringLiteral("FPP - FOLHA DE PONTO DOS PROFESSORES")).bold().size(12).centre();
    b.expr({0, 10, 190, 5}, texto(QStringLiteral("Razão Social : "), "Raz_Soc"));
    b.expr({0, 15, 120, 5}, texto(QStringLiteral("Nome da Unidade : "), "Nom_Ope"));
    b.expr({120, 15, 70, 5}, texto(QStringLiteral("CNPJ : "), "CGC"));
    b.expr({0, 20, 190, 5}, [](const report::Context& c) {
        return "Endereço: " + c.text("End_Uni") + " " + c.text("Bai") + " " + c.text("Cid") + " " + c.text("CEP") + " "
               + c.text("UF");
    });
    b.expr({0, 25, 60, 5}, texto(QStringLiteral("Sigla da Unidade : "), "Sgl_Uni"));
    b.expr({60, 25, 60, 5}, texto(QStringLiteral("Código Contábil : "), "Cod_Cnt"));
    b.field({120, 25, 70, 5}, "Curso").bold();
    b.expr({0, 33, 120, 5}, texto(QStringLiteral("Nome do Professor : "), "Nom_Cop"));
    b.expr({120, 33, 70, 5}, texto(QStringLiteral("Função : "), "Dsc_Fun"));
    b.expr({0, 38, 60, 5}, texto(QStringLiteral("Nº REM : "), "Num_REM"));
    b.expr({60, 38, 70, 5},
           [](const report::Context& c) { return "Nº CTPS / Série : " + c.text("CTPS") + " / " + c.text("Ser_CTPS"); });
    b.text({130, 38, 60, 5}, "Mês / Ano : " + mesAno);
    // The class, its hours and its days make sense only on a class sheet, so these lines are
    // hidden on extra-activity sheets.
    b.expr({0, 46, 190, 5}, [](const report::Context& c) {
         return "HORÁRIOS   Turma : " + c.text("Turma") + "   " + c.text("Hor_Ini") + " às " + c.text("Hor_Fim");
     }).showIf(aula);
    b.expr({0, 51, 120, 5}, texto(QStringLiteral("Dias de Aula : "), "DiasAula")).showIf(aula);
    // Shown only for a break longer than zero minutes. A null Num_Itv converts to 0, so this one
    // test also hides the line on extra-activity sheets.
    b.expr({120, 51, 70, 5}, [](const report::Context& c) {
         return "Intervalo : (" + c.text("Num_Itv") + " minutos) " + c.text("Dat_IniLic") + " - " + c.text("Dat_FimLic");
     }).showIf([](const report::Context& c) { return c.field("Num_Itv").toInt() > 0; });
    // Five blank boxes to fill in by hand, one every 34 mm and 30 mm tall. The last starts at 60 +
    // 4 * 34 = 196 mm and ends at 226, above the signatures at 235, so a sixth would not fit.
    for (int bloco = 0; bloco < 5; ++bloco) {
        const double y = 60 + bloco * 34;
        b.box({0, y, 190, 30});
        b.text({2, y + 1, 40, 5}, QStringLiteral("Data :"));
        // Only extra-activity sheets ask for the class in each box; on the others it already
        // stands in the heading.
        b.text({2, y + 7, 40, 5}, QStringLiteral("Turma :")).showIf(extra);
        b.text({50, y + 1, 30, 5}, QStringLiteral("Entrada"));
        b.text({85, y + 1, 30, 5}, QStringLiteral("Rubrica"));
        b.text({120, y + 1, 30, 5}, QStringLiteral("Saída"));
        b.text({155, y + 1, 30, 5}, QStringLiteral("Rubrica"));
    }
    b.text({0, 235, 90, 5}, QStringLiteral("Assinatura do Professor")).centre();
    b.text({100, 235, 90, 5}, QStringLiteral("Assinatura do Diretor da Filial")).centre();
    report::RowsSource fonte(campos, linhas);
    return rpt.render(fonte);
}

void TFrmPIIFOPPP::Imprime(QWidget* parent)
{
    // The dialog object must live until Gera returns, because the period, the options and the
    // teacher are read from it after it has closed.
    TFrmPIIFOPPP dialogo(parent);
    if (ui::runModal(dialogo) != QDialog::Accepted)
        return;
    try {
        const report::PageModel paginas = dialogo.Gera();
        // An empty result means that no class or teacher matched the choices; the message replaces
        // the print dialog.
        if (paginas.isEmpty()) {
            ui::Prompts::error(QStringLiteral("Não há cursos para imprimir."));
            return;
        }
        report::printWithDialog(paginas, parent);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}
