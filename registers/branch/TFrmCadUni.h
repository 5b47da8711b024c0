#pragma once

#include "core/data/TCheckDoc.h"
#include "core/kit/TFrmCadastro.h"

#include <memory>

namespace Ui {
class TFrmCadUni;
}
namespace db {
class QueryDataSet;
}

// The branches of the group, the own branch among them: company data, address, accounting code, employer
// and the bank-collection data. Keeps the own branch's course-line classes in step with the register.
class TFrmCadUni : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadUni(QWidget* parent = nullptr);
    ~TFrmCadUni() override;

protected:
    bool ValidaCampos() override;
    void AposGravar() override;
    QStringList UsosDoRegistro() override;
    bool AntesDeExcluir() override;
    void AposExcluir(bool excluido) override;
    Estado EstadoTabelaVazia() const override { return kSemRegistro; }
    void Imprime() override;
    void FormShow() override;
    void BtnCancelarClick() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The own branch's "turma curinga" classes of the course line, created when it has none.
    void VerificaTurmasCuringa();
    void EdtUFChange();
    void EdtCEPChange();
    void EdtCodEmpChange();
    void MskCEPExit();

    std::unique_ptr<Ui::TFrmCadUni> ui;
    TCheckDoc ChkDcCPFCGC;
    db::QueryDataSet* TbUF1;
};
