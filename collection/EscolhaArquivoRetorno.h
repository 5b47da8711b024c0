#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace tolbrin {

// The folder and its "CB*.RET" files under a caption, as the validator and the viewer choose a return file.
class EscolhaArquivoRetorno : public QWidget {
    Q_OBJECT

public:
    EscolhaArquivoRetorno(const QString& titulo, QWidget* parent = nullptr);

    void MudaPasta(const QString& pasta);
    QString pasta() const { return pasta_; }
    // The chosen file's full path; empty when none is chosen.
    QString arquivo() const;
    // The chosen file's lines; false, with the user told why, when none is chosen or it cannot be read.
    bool LeArquivo(QList<QByteArray>& linhas) const;

private:
    QString pasta_;
    QLineEdit* DirectoryListBox1;
    QListWidget* FileListBox1;
};

}  // namespace tolbrin
