#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QPrinter;
class QWebEngineProfile;
class QSlider;
class QWebEngineView;

namespace audio {
class AudioPlayer;
}
namespace widgets {
class Bevel;
class ImageBox;
class Label;
class ListBox;
class Panel;
class SpeedButton;
class StaticText;
class TSlider;
} // namespace widgets

// The station's full-screen main window: listening panel, album panel,
// document viewer and its button bar. Controls are placed at the exact pixel
// geometry of the design, then laid out for the screen by FormCreate.
class TPlayerForm : public QWidget {
    Q_OBJECT

public:
    // The window owns the audio player it is given.
    explicit TPlayerForm(std::unique_ptr<audio::AudioPlayer> player);
    ~TPlayerForm() override;

    // The start-up sequence; the program shows the window when it returns.
    // A failing step is reported in the error box and ends the sequence.
    void FormCreate();

    // Lays out for this screen size instead of the primary screen's (tests).
    void setScreenSizeForLayout(QSize size) { screenSizeOverride_ = size; }

    // Shared state of the window's handlers.
    QString RepBase;
    int EtatLecture = 0;
    QString PageAccueil;
    QString PageInfos;
    QString PageJaquette;
    QString PageSommaire;
    std::optional<QImage> ImageFond;
    QString AdresseAuteurs;

    // Position slider, made at start-up; the pupil holds its thumb while
    // SliderHeld is true.
    widgets::TSlider* PositionSlider = nullptr;
    bool SliderHeld = false;

    // The controls, named as in the design.
    audio::AudioPlayer* XaudioPlayer = nullptr;
    widgets::Panel* Panel1 = nullptr;
    widgets::StaticText* TimecodeText = nullptr;
    widgets::StaticText* DurationText = nullptr;
    widgets::ImageBox* ThumbNormalImage = nullptr;
    widgets::ImageBox* ThumbClickedImage = nullptr;
    widgets::ImageBox* ThumbHighlightedImage = nullptr;
    widgets::ImageBox* TrackImage = nullptr;
    widgets::ImageBox* Imlecture = nullptr;
    widgets::ImageBox* ImPause = nullptr;
    widgets::Panel* Panel3 = nullptr;
    widgets::ListBox* ListeTitres = nullptr;
    widgets::SpeedButton* LecturePiste = nullptr;
    widgets::SpeedButton* ArretPiste = nullptr;
    widgets::Label* Label6 = nullptr;
    QSlider* MasterTrackBar = nullptr;
    widgets::ImageBox* Image1 = nullptr;
    widgets::Label* Label1 = nullptr;
    widgets::Label* Label2 = nullptr;
    widgets::Panel* Pweb = nullptr;
    QWebEngineView* WB = nullptr;
    widgets::ListBox* ListeD = nullptr;
    widgets::ListBox* Listemp3 = nullptr;
    widgets::Panel* Panel2 = nullptr;
    widgets::SpeedButton* BSA = nullptr;
    widgets::SpeedButton* SpeedButton3 = nullptr;
    widgets::SpeedButton* SpeedButton4 = nullptr;
    widgets::SpeedButton* SpeedButton5 = nullptr;
    widgets::SpeedButton* SpeedButton6 = nullptr;
    widgets::SpeedButton* SpeedButton7 = nullptr;
    widgets::SpeedButton* Bj = nullptr;
    widgets::SpeedButton* Aide = nullptr;
    widgets::Bevel* Bevel1 = nullptr;
    widgets::Bevel* Bevel2 = nullptr;
    widgets::Bevel* Bevel3 = nullptr;
    widgets::SpeedButton* bquitter = nullptr;
    widgets::SpeedButton* Binfos = nullptr;
    widgets::SpeedButton* BAG = nullptr;
    widgets::SpeedButton* Bmini = nullptr;

    // The about box the "?" button shows; the program creates it after the
    // window has been shown.
    void setAboutBox(QDialog* box) { aboutBox_ = box; }

    // Handlers of the window's own buttons.
    void bquitterClick();
    void BminiClick();
    void AideClick();

    // Reads the settings file of the content folder and applies it.
    void ChargerReglages();

    // The real MP3 file of each album of ListeTitres, at the same index.
    const QStringList& albumSounds() const { return albumSounds_; }

    // The document viewer: shows a page file or an address; returns at once.
    void AfficherPage(const QString& path);

    // Handlers of the viewer's button bar.
    void BAGClick();
    void BSAClick();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton7Click();
    void SpeedButton6Click();
    void SpeedButton5Click();
    void BjClick();
    void BinfosClick();

    // The printer the print and page setup dialogs share for the whole run.
    QPrinter& printer();
    // Prints the page shown on that printer: rasterised for a printer, or
    // as vectors with selectable text into its PDF file. Ends with printingDone.
    void printShownPage(bool raster);

    // Listening: gestures.
    void ListeDblClick();
    void LecturePisteClick();
    void ArretPisteClick();
    // Listening: the audio player's events.
    void XaudioPlayerNotifyReady();
    void XaudioPlayerNotifyInputState(int state);
    void XaudioPlayerNotifyPlayerState(int state);
    void XaudioPlayerNotifyNack(quint8 command, qint16 code);
    void XaudioPlayerNotifyInputPosition(quint32 offset, quint32 range);
    void XaudioPlayerNotifyInputTimecode(quint8 hours, quint8 minutes, quint8 seconds,
                                         quint8 fractions);
    void XaudioPlayerNotifyStreamDuration(quint32 seconds);
    void XaudioPlayerNotifyOutputState(int state);
    void XaudioPlayerNotifyOutputVolume(quint8 masterLevel, quint8 pcmLevel, quint8 balance);
    void XaudioPlayerNotifyOutputMasterLevel(quint8 masterLevel);
    // Listening: the position slider and the volume.
    void SliderChange();
    void SliderMouseDown();
    void SliderMouseUp();
    void MasterTrackBarChange();
    // A refusal of the audio player, in a box titled "Erreur".
    void AfficherErreur(const QString& message, int code);

    // Replaces the refusal box by another presenter (tests).
    using MessagePresenter = std::function<void(const QString& title, const QString& text)>;
    void setMessagePresenter(MessagePresenter presenter) {
        messagePresenter_ = std::move(presenter);
    }

    // Tiles ImageFond over the window.
    void PeindreFond(QPainter& painter) const;

Q_SIGNALS:
    // A print asked for with the print button has ended.
    void printingDone(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Design (PlayerFormDesign.cpp).
    void buildDesign();
    void buildListeningPanel();
    void buildAlbumPanel();
    void buildViewerPanel();
    void buildButtonBar();
    void bindHandlers();

    // Start-up steps (PlayerForm.cpp, PlayerLayout.cpp).
    void setBaseFolder();
    void coverScreen();
    void layoutTitles();
    void layoutAlbumPanel();
    void layoutViewerPanel();
    void layoutButtonBar();
    void showHomePage();
    void buildCatalogue();
    void prepareAudio();
    void createPositionSlider();
    void sendInitialVolume();

    // Connects an event of the audio player to a handler run inside the guard.
    template <typename Signal, typename... Args>
    void bindEvent(Signal signal, void (TPlayerForm::*handler)(Args...));

    // Listening (Playback.cpp).
    bool hasSelection() const;
    QString selectedSound() const;
    void showSelectedAlbumPage();

    // Connects a no-argument signal to a handler run inside the error guard.
    template <typename Sender, typename Signal, typename Handler>
    void bind(Sender* sender, Signal signal, Handler handler);

    QSize screenSize() const;

    // The viewer (DocumentPanel.cpp).
    void prepareViewer();
    void releaseViewer();
    void endPrinting(bool ok);

    std::unique_ptr<audio::AudioPlayer> player_;
    std::optional<QSize> screenSizeOverride_;
    bool quitting_ = false;
    QDialog* aboutBox_ = nullptr;
    QWebEngineProfile* viewerProfile_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    bool printing_ = false;
    QStringList albumSounds_;
    // The stream ended or the open was refused: nothing is left to pause.
    bool restartNeeded_ = false;
    MessagePresenter messagePresenter_;
};
