/*
 * Declares one parameter page per group of batch command kinds, each a CBatchCmdPage that
 * overrides LoadCommand to fill its widgets from a record and Check to turn what is entered into a
 * StoreResult for that record. Most pages keep only the widgets they read; the rules that accept
 * or refuse the entered values are the Store functions of BatchCmdRules. The picture page serves
 * four kinds with one set of widgets, so it shows either the file widgets or the slot widgets. The
 * blank page has no widgets and accepts every record as it is.
 */
#pragma once

#include "batch/BatchCmdPage.h"

class CColorButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace BATCHCMD {

// ClearScreen, ClearAllPictures: nothing to edit.
class CBatchCmdPageBlank : public CBatchCmdPage {
public:
    CBatchCmdPageBlank(BatchCfgHost& host, QWidget* parent);
    // The record comes back accepted and unchanged, so storing a blank command can never fail or
    // alter it.
    StoreResult Check(const CBatchCmdData& record) override { return StoreResult::Accepted(record); }
    void LoadCommand(const CBatchCmdData&) override {}
};

// SetMode: working mode 0 or 1.
class CBatchCmdPageMode : public CBatchCmdPage {
public:
    CBatchCmdPageMode(BatchCfgHost& host, QWidget* parent);
    StoreResult Check(const CBatchCmdData& record) override;
    void LoadCommand(const CBatchCmdData& record) override;

private:
    // StoreMode stores mode 0 when this button is set and mode 1 otherwise, so the second button
    // is never read on its own.
    QRadioButton* m_modeZero;
    QRadioButton* m_modeOne;
};

// SetBaud, SetPCBaud: a rate the connected terminal supports.
class CBatchCmdPageBaud : public CBatchCmdPage {
public:
    CBatchCmdPageBaud(BatchCfgHost& host, QWidget* parent);
    StoreResult Check(const CBatchCmdData& record) override;
    void LoadCommand(const CBatchCmdData& record) override;

private:
    // Filled from OfferedBaudRows, the table rows up to the terminal's maxBaud. StoreBaud builds
    // that list again and refuses any rate that is not in it.
    QComboBox* m_rates;
};

// SendPicture: file, aspect ratio and background; SavePicture, ShowPicture, ClearPicture: the slot.
class CBatchCmdPagePicture : public CBatchCmdPage {
public:
    CBatchCmdPagePicture(BatchCfgHost& host, QWidget* parent);
    StoreResult Check(const CBatchCmdData& record) override;
    void LoadCommand(const CBatchCmdData& record) override;

private:
    void Browse();
    // The file widgets belong to SendPicture and the slot label and field belong to the other
    // three kinds; this switches between the two sets.
    void ShowFileControls(bool file);

    QLabel* m_fileLabel;
    QLineEdit* m_path;
    QPushButton* m_browse;
    QCheckBox* m_keepAspectRatio;
    // StoreSendPicture stores kNoColor from this button as black.
    CColorButton* m_bkColor;
    QLabel* m_slotLabel;
    // Read by StorePictureId as an unsigned decimal, and filled through UnsignedFieldText, so a
    // stored -1 shows as 4294967295.
    QLineEdit* m_slot;
};

// SendFont: glyph size and font library file.
class CBatchCmdPageFont : public CBatchCmdPage {
public:
    CBatchCmdPageFont(BatchCfgHost& host, QWidget* parent);
    StoreResult Check(const CBatchCmdData& record) override;
    void LoadCommand(const CBatchCmdData& record) override;

private:
    void Browse();

    // Offers FontLibrarySizes; a size missing from that list is refused at place 0, ahead of the
    // path.
    QComboBox* m_sizes;
    QLineEdit* m_path;
};

// ShowText: glyph size, position and text.
class CBatchCmdPageText : public CBatchCmdPage {
public:
    CBatchCmdPageText(BatchCfgHost& host, QWidget* parent);
    StoreResult Check(const CBatchCmdData& record) override;
    void LoadCommand(const CBatchCmdData& record) override;

private:
    // Offers TextFontSizes, a longer list than the font library's. Each entry is keyed by
    // SizeEntryValue: height in the high 16 bits and width in the low 16 bits.
    QComboBox* m_sizes;
    QSpinBox* m_x;
    QSpinBox* m_y;
    // StoreShowText refuses text over the 128 capacity at place 2.
    QLineEdit* m_text;
};

// SetColor: foreground and background.
class CBatchCmdPageColor : public CBatchCmdPage {
public:
    CBatchCmdPageColor(BatchCfgHost& host, QWidget* parent);
    StoreResult Check(const CBatchCmdData& record) override;
    void LoadCommand(const CBatchCmdData& record) override;

private:
    CColorButton* m_fore;
    CColorButton* m_back;
};

// Anchor: the name of the repeat mark.
class CBatchCmdPageAnchor : public CBatchCmdPage {
public:
    CBatchCmdPageAnchor(BatchCfgHost& host, QWidget* parent);
    StoreResult Check(const CBatchCmdData& record) override;
    void LoadCommand(const CBatchCmdData& record) override;

private:
    // StoreAnchor refuses a name over the 64 capacity.
    QLineEdit* m_name;
};

// Repeat: the mark to go back to and the question asked first.
class CBatchCmdPageRepeat : public CBatchCmdPage {
public:
    CBatchCmdPageRepeat(BatchCfgHost& host, QWidget* parent);
    StoreResult Check(const CBatchCmdData& record) override;
    void LoadCommand(const CBatchCmdData& record) override;

private:
    // The same 64 capacity as an anchor name; it is checked before the prompt, which has a 128
    // capacity.
    QLineEdit* m_anchor;
    QLineEdit* m_prompt;
};

// Pause: milliseconds.
class CBatchCmdPagePause : public CBatchCmdPage {
public:
    CBatchCmdPagePause(BatchCfgHost& host, QWidget* parent);
    StoreResult Check(const CBatchCmdData& record) override;
    void LoadCommand(const CBatchCmdData& record) override;

private:
    // A line edit and not a spin box: StorePause parses its text as an unsigned decimal up to
    // 4294967295.
    QLineEdit* m_elapse;
};

// Sound: the wave file.
class CBatchCmdPageSound : public CBatchCmdPage {
public:
    CBatchCmdPageSound(BatchCfgHost& host, QWidget* parent);
    StoreResult Check(const CBatchCmdData& record) override;
    void LoadCommand(const CBatchCmdData& record) override;

private:
    void Browse();

    QLineEdit* m_path;
};

// Message: the text of the message box.
class CBatchCmdPageMessage : public CBatchCmdPage {
public:
    CBatchCmdPageMessage(BatchCfgHost& host, QWidget* parent);
    StoreResult Check(const CBatchCmdData& record) override;
    void LoadCommand(const CBatchCmdData& record) override;

private:
    QLineEdit* m_text;
};

} // namespace BATCHCMD
