/*
 * Lists the special courses by acronym in a one-column grid and turns the grid's insert, write,
 * delete and reload requests into SQL on TbCurEsp. The course code travels with the row: Carrega
 * stores it beside the acronym and Exclui reads it back, while a new row gets its code from the
 * pick cell that Insere places and Grava reads. Rows are written one by one, so closing has just
 * the pending row to settle.
 */
#include "registers/branch/TFrmCadCurEsp.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "registers/shared/GradeEditavel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace RADEZE_UNIDADE {
// The courses not yet special, by description; the acronym last, as the pick cell shows it.
const char* const kCandidatos = "SELECT Cod_Cur, Sgl_Cur FROM TbCursos "
                                "WHERE Cod_Cur NOT IN (SELECT Cod_Cur FROM TbCurEsp) ORDER BY Dsc_Cur, Cod_Cur";
}  // namespace RADEZE_UNIDADE

}  // namespace

TFrmCadCurEsp::TFrmCadCurEsp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmCadCurEsp"));
    setWindowTitle(QStringLiteral("OPERAR CURSOS ESPECIAIS"));
    auto* layout = new QVBoxLayout(this);
    auto* teclas = new QLabel(QStringLiteral("Incluir - [Seta para Baixo]     Gravar - [Seta para Cima(Baixo)]     "
                                             "Excluir - [Ctrl] [Del]     Abandonar Alterações - [Esc]"),
                              this);
    teclas->setObjectName(QStringLiteral("LblTeclas"));
    layout->addWidget(teclas);
    wwDbgCurEsp = new GradeEditavel(this);
    wwDbgCurEsp->setObjectName(QStringLiteral("wwDbgCurEsp"));
    wwDbgCurEsp->setColumnCount(1);
    wwDbgCurEsp->setHorizontalHeaderLabels({QStringLiteral("Sigla do curso")});
    // Stored rows are not typed over; to swap a course, its row is deleted and another one
    // inserted.
    wwDbgCurEsp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Grava ignores the grid's second argument because it knows just one write, an INSERT.
    wwDbgCurEsp->setAcoes({[this](int linha) { Insere(linha); }, [this](int linha, bool) { return Grava(linha); },
                           [this](int linha) { Exclui(linha); }, [this] { Carrega(); }});
    layout->addWidget(wwDbgCurEsp, 1);
    auto* fechar = new QPushButton(QStringLiteral("&FECHAR"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(fechar, &QPushButton::clicked, this, [this] { FormClose(); });
    layout->addWidget(fechar, 0, Qt::AlignRight);
    resize(320, 360);
    // Comes after setAcoes, since the first load needs the Carrega callback in place.
    wwDbgCurEsp->recarrega();
}

void TFrmCadCurEsp::Carrega()
{
    wwDbgCurEsp->limpa();
    try {
        // The inner join supplies the acronym and leaves out a code that has no course in
        // TbCursos.
        db::Query q(App::instance().DtbRADEZE(), "SELECT E.Cod_Cur, C.Sgl_Cur FROM TbCurEsp E "
                                                 "JOIN TbCursos C ON C.Cod_Cur = E.Cod_Cur ORDER BY E.Cod_Cur");
        q.exec();
        while (q.next()) {
            const int linha = wwDbgCurEsp->rowCount();
            wwDbgCurEsp->insertRow(linha);
            auto* sigla = new QTableWidgetItem(q.value(1).asString());
            sigla->setData(Qt::UserRole, q.value(0).asInt());
            wwDbgCurEsp->setItem(linha, 0, sigla);
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    if (wwDbgCurEsp->rowCount() > 0)
        wwDbgCurEsp->selectRow(0);
}

void TFrmCadCurEsp::Insere(int linha)
{
    // The first column of the pick list's query is the course code, which Grava takes as the key.
    auto* curso = new CelulaEscolha(QStringLiteral("EdtSglCur"), QStringLiteral("Cursos"), QString::fromUtf8(RADEZE_UNIDADE::kCandidatos));
    wwDbgCurEsp->poeEditor(linha, 0, curso);
    curso->setFocus();
}

bool TFrmCadCurEsp::Grava(int linha)
{
    // A row without a pick cell gives a null pointer here and ends in the same message as an empty
    // choice. Chave() sits inside the try so that a database error it raises is reported too.
    auto* curso = qobject_cast<CelulaEscolha*>(wwDbgCurEsp->cellWidget(linha, 0));
    QVariantList chave;
    try {
        chave = curso ? curso->Chave() : QVariantList{};
        if (chave.isEmpty()) {
            ui::Prompts::error(QStringLiteral("Falta selecionar Curso!"));
            return false;
        }
        db::Query q(App::instance().DtbRADEZE(), "INSERT INTO TbCurEsp (Cod_Cur) VALUES (:Cod_Cur)");
        q.bind("Cod_Cur", chave.at(0)).exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}

void TFrmCadCurEsp::Exclui(int linha)
{
    // A row with no item carries no stored code, so there is nothing to delete and no question is
    // asked.
    const QTableWidgetItem* sigla = wwDbgCurEsp->item(linha, 0);
    if (!sigla || !ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?")))
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(), "DELETE FROM TbCurEsp WHERE Cod_Cur = :Cod_Cur");
        q.bind("Cod_Cur", sigla->data(Qt::UserRole)).exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
}

void TFrmCadCurEsp::FormClose()
{
    // A row left half-typed is posted as the grid would on leaving it; a refused one keeps the screen open.
    if (wwDbgCurEsp->gravaEdicao())
        accept();
}

REGISTER_SCREEN("TFrmCadCurEsp", OpenMode::Modal, TFrmCadCurEsp)
