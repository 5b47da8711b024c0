#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace ui {

// The application object of every program (and of the tests): an exception that escapes a screen's handler is
// caught at the event dispatch, so an error nobody foresaw ends the operation, never the program. The program's
// own handler undoes what the operation left open, then the user reads "A operação não foi concluída." (and
// what the handler adds) and goes on working.
class Aplicacao : public QApplication {
public:
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;

    // Runs for an exception the dispatch caught (null when it is no std::exception); returns what the user reads
    // after the first line, or nothing.
    using Interrupcao = std::function<QString(const std::exception*)>;
    static void aoInterromper(Interrupcao tratamento);
};

}  // namespace ui
