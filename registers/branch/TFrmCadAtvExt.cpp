/*
 * Edits one text per course on top of the generic register form, with a lookup combo standing in
 * for the hidden key field. The constructor describes the table, key and required fields in a
 * Configuracao and hands it to configura, then keeps the key field and the combo in step through
 * two signals. FormShow fills the combo before the base class takes over, and Imprime prints the
 * text of the course whose key is on screen.
 */
#include "registers/branch/TFrmCadAtvExt.h"

#include "core/kit/TFrmImTexto.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/ui/Prompts.h"
#include "registers/shared/TDmIniFilial.h"
#include "ui_TFrmCadAtvExt.h"

TFrmCadAtvExt::TFrmCadAtvExt(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadAtvExt>())
{
    ui->setupUi(areaDados());
    ui->EdtCodCur->hide();
    Configuracao c;
    c.tabela = QStringLiteral("TbAtvExtra");
    c.nomeBinding = QStringLiteral("DbiAtvExt");
    c.chaves = {QStringLiteral("EdtCodCur")};
    c.janelas = {"EdtCodCur", "EdtTxtAtvExt"};
    c.obrigatorios = {"EdtCodCur:Curso", "EdtTxtAtvExt:Conteúdo da Atividade Extra"};
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava dados da Atividade Extra corrente");
    c.dicaExcluir = QStringLiteral("Exclui a Atividade Extra corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova Atividade Extra");
    c.dicaImprimir = QStringLiteral("Imprime Atividades Extras dos Cursos");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Atividade Extra Anterior");
    c.dicaProximo = QStringLiteral("Próxima Atividade Extra");
    configura(c);
    // textChanged also fires when code sets the key, so the combo follows a record change as well
    // as a choice. The activated signal below comes only from the user, so selecting an entry here
    // does not write the key back in a loop.
    connect(ui->EdtCodCur, &QLineEdit::textChanged, this, [this](const QString& t) { TDmIniFilial::SelecionaLookup(ui->DkcCurso, t); });
    // Choosing in the lookup types the key, which shows its text.
    connect(ui->DkcCurso, &QComboBox::activated, this, [this] { chave()->setText(ui->DkcCurso->currentData().toString()); });
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
TFrmCadAtvExt::~TFrmCadAtvExt() = default;

void TFrmCadAtvExt::FormShow()
{
    try {
        // Only active regular and course-line courses offer extra activities.
        TDmIniFilial::PreencheLookup(ui->DkcCurso, "SELECT Cod_Cur, Sgl_Cur FROM TbCursos "
                                                   "WHERE Flg_Sit = 'A' AND Tip_Cur IN ('R', 'F') ORDER BY Sgl_Cur");
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    TFrmCadastro::FormShow();
}

void TFrmCadAtvExt::Imprime()
{
    TFrmImTexto::Imprime(this, QStringLiteral("ATIVIDADES EXTRAS"),
                         "SELECT C.Dsc_Cur AS Titulo, A.Txt_AtvExt AS Texto FROM TbAtvExtra A "
                         "JOIN TbCursos C ON C.Cod_Cur = A.Cod_Cur WHERE A.Cod_Cur = :Codigo",
                         chave()->text().toInt());
}

REGISTER_SCREEN("MitCadAtvExt", OpenMode::Child, TFrmCadAtvExt)
