#pragma once

class QApplication;

namespace ui {

// The toolkit's own dialogs (printer set-up, preview, file choice) in Brazilian Portuguese, like the programs.
void instalaTraducoes(QApplication& app);

}  // namespace ui
