#pragma once

#include "classes/courseline/TDmLirvane.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTableWidget;

// "LANÇAMENTO DE NOTAS - LIRVANE": the marks of one lesson, checked cell by cell as the user leaves it and
// written together by GRAVAR. The performance register hands it the enrolment, the evaluation type and the
// lesson; after OK with Modificado set it reloads its list.
class TFrmDigNotaLV : public QDialog {
    Q_OBJECT

public:
    TFrmDigNotaLV(const lirvane::ChaveLV& chave, const QString& tipoAvaliacao, const lirvane::LicaoLV& licao,
                  QWidget* parent = nullptr);

    QLineEdit* EdtCodAlu;
    QLineEdit* EdtLicao;
    QLineEdit* EdtDatIni;
    QLineEdit* EdtDatFim;
    QTableWidget* StgNotas;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;

    bool Modificado = false;

    // Checks the cell's text against its stored value; a refusal shows why, puts the stored value back and
    // returns to the cell.
    bool ConfereCelula(int linha);

private:
    void CelulaMudou(int atual, int anterior);
    // Which cells can be typed in: the final mark only after rows 0, 4 and 5; the partial marks not with the
    // computer-based evaluation.
    void AplicaEdicao();
    QString texto(int linha) const;
    bool recusa(int linha, const QString& mensagem);
    lirvane::NotasLV notasDigitadas() const;
    void Grava();

    lirvane::ChaveLV chave_;
    QString tipo_;
    int iNumLic_ = 0;
    double notApr_ = 0;
    QStringList referencia_;
    bool conferindo_ = false;
};
