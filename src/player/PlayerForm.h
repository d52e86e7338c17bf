// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Names. What comes from the original window design and its audio component
// keeps its spelling: French role names (ListeTitres, EtatLecture, RepBase),
// control names (SpeedButton3, Panel2) and handlers named after a control and
// an event (ListeDblClick, XaudioPlayerNotifyPlayerState). Code added by this
// port is English camelCase (buildCatalogue, selectedAlbum, recovery_).
//
// The French words in names:
//   Accueil    home (PageAccueil: the home page)
//   Aide       help (the "?" button, the about box)
//   Afficher   show (AfficherPage, AfficherErreur)
//   Arret      stop (ArretPiste: the stop button)
//   Auteurs    authors (AdresseAuteurs: their mail address)
//   Charger    load (ChargerReglages: apply the settings file)
//   Defileur   scroller (the about box's credits)
//   Etat       state (EtatLecture: the play state)
//   Fap        the about box's window (TFap)
//   Fond       background (ImageFond, PeindreFond: tile it)
//   Infos      information (PageInfos, Binfos)
//   Jaquette   CD jacket (PageJaquette, Bj)
//   Lecture    playing (LecturePiste: the play/pause button; Imlecture: its look)
//   Liste      list (ListeTitres: the album titles; ListeD: their folders)
//   Mini       minimise (Bmini); quitter: quit (bquitter)
//   Piste      track
//   Reglages   settings
//   RepBase    base folder: the content folder, ending in '/'
//   Sommaire   summary, table of contents (PageSommaire: the article page;
//              BSA: "Sommaire article"; BAG: "Sommaire général")

#include "content/Catalogue.h"
#include "content/SettingsKeys.h"
#include "player/listening/ListeningController.h"
#include "ui/PupilMessage.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QDialog;
class QTimer;
class QUrl;
class QPrinter;
class QWebEngineProfile;
class QSlider;
class QWebEngineView;
class ViewerPage;

namespace audio {
class AudioPlayer;
class AudioRecorder;
enum class ClipState : int;
enum class RecordingEnd : int;
enum class Command : quint8;
enum class InputState : int;
enum class OutputState : int;
enum class PlayerState : int;
} // namespace audio
namespace widgets {
class Bevel;
class FillMark;
class TrackMarks;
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
namespace learner {
class DictationSession;
}
namespace player {
enum class KeyAction;
class DictationPanel;
class CourseBounds;
class KeyRouter;
class Transcript;
} // namespace player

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

    // The master level of the volume bar at start, sent to the audio player.
    static constexpr int kStartingVolume = 80;

    using PlayState = player::ListeningController::PlayState;
    using CompareStage = player::ListeningController::CompareStage;

    // What the pupil hears: the play state, position, learner tools, voice.
    player::ListeningController& listening() const { return *listening_; }

    // The content folder, ending in '/'.
    const QString& baseFolder() const { return RepBase; }
    // The settings file as read (nothing read when there is none).
    const content::settings::Values& settings() const { return settings_; }
    // The background picture tiled over the window, when one was loaded.
    const std::optional<QImage>& background() const { return ImageFond; }
    // The article page of the album last opened.
    const QString& articlePage() const { return PageSommaire; }

    // The microphone; without one (never given) the voice tools stay hidden.
    // Given before FormCreate; the window owns it.
    void setRecorder(std::unique_ptr<audio::AudioRecorder> recorder);
    audio::AudioRecorder* recorder() const { return recorder_.get(); }

    // The about box the "?" button shows; the program creates it after the
    // window has been shown.
    void setAboutBox(QDialog* box) { aboutBox_ = box; }

    // Handlers of the window's own buttons.
    void bquitterClick();
    void BminiClick();
    void AideClick();

    // Reads the settings file of the content folder and applies it.
    void ChargerReglages();

    // The albums, in the order ListeTitres shows their titles.
    const std::vector<content::Album>& albums() const { return albums_; }

    // The document viewer: shows a page file or an address; returns at once.
    void AfficherPage(const QString& path);

    // Handlers of the viewer's button bar.
    void BAGClick();
    void BSAClick();
    // Runs for the back button, SpeedButton3 (the original binding).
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

    // Listening: gestures. ListeDblClick runs for a single click on a title
    // as well as for a double click (the original binding).
    void ListeDblClick();
    void LecturePisteClick();
    void ArretPisteClick();
    // A refusal of the audio player, in a box titled "Erreur": what the
    // pupil can do, and the player's message with its reason as details.
    void AfficherErreur(const QString& message, int code);

    // Replaces the refusal box by another presenter (tests).
    using MessagePresenter = std::function<void(const QString& title, const ui::PupilMessage&)>;
    void setMessagePresenter(MessagePresenter presenter) {
        messagePresenter_ = std::move(presenter);
    }

    // Tiles ImageFond over the window.
    void PeindreFond(QPainter& painter) const;

    // The keys of the station (Keyboard.cpp), wherever the focus is.
    void stationKey(player::KeyAction action);
    // Whether the learner tools are on (`outils_eleve` of the settings file).
    bool toolsEnabled() const;
    void setToolsEnabled(bool on);

    // True while the pupil does a dictation (key D, the "Dictée" button).
    bool dictationOn() const;

    // Plays from `ms` of the recording: a seek while playing; paused, it
    // plays on from there; stopped, the selected album opens and plays from
    // there.
    void seekToMs(qint64 ms);

Q_SIGNALS:
    // A print asked for with the print button has ended.
    void printingDone(bool ok);
    // A gesture opened this album's title (before the player reports it).
    void albumOpened(const content::Album& album);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override; // Accessibility.cpp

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
    const content::Album* selectedAlbum() const;
    void showAlbumPage(const content::Album& album);
    void bindListening();
    void soundState(audio::PlayerState state);
    void clearReadouts();

    // Listening: the readouts and the volume (Readouts.cpp).
    void showPosition(qint64 sample, qint64 length);
    void XaudioPlayerNotifyInputTimecode(quint8 hours, quint8 minutes, quint8 seconds,
                                         quint8 fractions);
    void XaudioPlayerNotifyStreamDuration(quint32 seconds);
    void XaudioPlayerNotifyOutputState(audio::OutputState state);
    void XaudioPlayerNotifyOutputVolume(quint8 masterLevel, quint8 pcmLevel, quint8 balance);
    void XaudioPlayerNotifyOutputMasterLevel(quint8 masterLevel);
    void SliderChange();
    void MasterTrackBarChange();

    // Connects a no-argument signal to a handler run inside the error guard.
    template <typename Sender, typename Signal, typename Handler>
    void bind(Sender* sender, Signal signal, Handler handler);
    // After each gesture's handler: what the player has already answered is
    // taken now, not after the window's redraw (an open's answer starts the
    // sound).
    void gestureDone();

    QSize screenSize() const;

    // The keys (Keyboard.cpp).
    void installKeys();
    // The learner tools' buttons (ToolBar.cpp, LearnerTools.cpp).
    void buildToolBar();
    void layoutToolBar();
    // The menu of the tools the bar has no room for (ToolOverflow.cpp).
    void buildToolOverflow();
    void showToolOverflow();
    void bindLearnerTools();
    void showSpeed();
    void showLoopMarks(std::optional<double> a, std::optional<double> b, bool on);
    void showWaiting(bool waiting, double fraction);
    void selectAlbumOfPage(const QUrl& url);
    // The dictation (DictationTools.cpp).
    void buildDictation();
    void toggleDictation();
    void beginDictation();
    void playDictationSentence();
    void checkDictation(const QString& typed);
    void nextDictationSentence();
    void leaveDictation();
    // The pupil's voice (VoiceTools.cpp).
    void bindVoice();
    void showVoiceButtons();

    // Names, descriptions and the Tab order of every control, for the keyboard
    // and screen readers (Accessibility.cpp); run once the window is complete.
    void describeControls();
    QList<widgets::SpeedButton*> barButtons() const;
    QList<QWidget*> tabStops() const;

    // The transcript of the playing album on its page (TranscriptLink.cpp):
    // made with the viewer; told of each title opened and each time heard.
    void bindTranscript();
    player::Transcript* transcript_ = nullptr;

    // The viewer (DocumentPanel.cpp).
    void prepareViewer();
    void releaseViewer();
    ViewerPage* viewerPage() const;
    void endPrinting(bool ok);

    // Shared state of the window's handlers.
    QString RepBase;
    content::settings::Values settings_;
    QString PageAccueil;
    QString PageInfos;
    QString PageJaquette;
    QString PageSommaire;
    std::optional<QImage> ImageFond;
    QString AdresseAuteurs;

    // The controls, named as in the design; each is found by its name too.
    widgets::TSlider* PositionSlider = nullptr; // made at start-up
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
    // Hidden lists of the design: the album folders (filled beside
    // ListeTitres, read by no handler: they read albums()) and a folder's MP3
    // files (unused: the catalogue lists folders itself).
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

    // The learner tools' controls, added by this program in the bar's free
    // stretch (ToolBar.cpp): slower, the speed, faster; previous and next
    // sentence; pause after each sentence and the A-B loop (checkable).
    widgets::SpeedButton* slowerButton = nullptr;
    widgets::Label* speedText = nullptr;
    widgets::SpeedButton* fasterButton = nullptr;
    widgets::SpeedButton* previousSentenceButton = nullptr;
    widgets::SpeedButton* nextSentenceButton = nullptr;
    widgets::SpeedButton* repeatButton = nullptr;
    widgets::SpeedButton* loopButton = nullptr;
    widgets::Bevel* toolSeparator = nullptr;
    // The pupil's voice: record (checkable), hear it, compare it with the
    // model sentence.
    widgets::Bevel* voiceSeparator = nullptr;
    widgets::SpeedButton* recordButton = nullptr;
    widgets::SpeedButton* listenButton = nullptr;
    widgets::SpeedButton* compareButton = nullptr;
    // How long is left of a pause after a sentence, under play and stop.
    widgets::FillMark* repeatMark = nullptr;
    // In the same place while recording: how loud the microphone hears.
    widgets::FillMark* voiceLevel = nullptr;
    // A and B of the loop on the position slider's track.
    widgets::TrackMarks* loopMarks = nullptr;
    // The dictation: its button after the voice group, its strip over the
    // foot of the page area, the sentences, and where listening stood.
    widgets::SpeedButton* dictationButton_ = nullptr;
    player::DictationPanel* dictationPanel_ = nullptr;
    std::unique_ptr<learner::DictationSession> dictation_;
    std::pair<qint64, bool> dictationReturn_{0, false};
    bool dictationOffered_ = false;
    bool dictationWaiting_ = false;
    // Where the bar is too narrow for every tool: a button after the last
    // that fits, whose menu holds the others.
    widgets::SpeedButton* toolOverflow_ = nullptr;
    QList<QWidget*> overflowed_;

    // Declared first: they outlive the controller that uses them.
    std::unique_ptr<audio::AudioPlayer> player_;
    std::unique_ptr<audio::AudioRecorder> recorder_;
    std::unique_ptr<player::ListeningController> listening_;
    std::optional<QSize> screenSizeOverride_;
    bool quitting_ = false;
    QDialog* aboutBox_ = nullptr;
    QWebEngineProfile* viewerProfile_ = nullptr;
    // What the viewer's pages may reach: the content folder and the web.
    std::shared_ptr<player::CourseBounds> courseBounds_;
    std::unique_ptr<QPrinter> printer_;
    bool printing_ = false;
    std::vector<content::Album> albums_;
    MessagePresenter messagePresenter_;
    player::KeyRouter* keyRouter_ = nullptr;
};
