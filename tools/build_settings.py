#!/usr/bin/env python3
"""Writes the two settings assets of the game:

  assets/details/settings/Game.json     game settings (prices, switches, palette ...)
  assets/details/settings/Loading.json  languages with their start-up texts

Members are written in record field order; enumerations as integers, colours
as {"r","g","b","a"} floats, sprite/texture references as resource paths
without extension ("" = none).

Why the values are what they are:
  * Economy: a right pick pays 10 coins and continuing after a loss costs 250,
    so a new player starts with 500 coins: two continues or a handful of hints.
    The solve price is 100 (not 200) because the quiz pays only 10 per answer;
    with 100 the letter hints come out at 60 (excess) and ~50 (one letter).
  * Locking and groups are off: the home screen already picks a region and the
    category list shows that region's modes. Locking by global position
    would lock whole regions, which nobody expects of a geography quiz.
  * The debug buttons are off for players; this also makes the save file use
    its normal (encoded) form.
  * Both ad networks are on so the region lookup can pick either; consent
    is asked on first start.
  * Picture modes keep their usual tuning (pixel steps 15/20/25/50, 5x5
    planks); pixelate and plank hints cost 20, a scrape 5. Bets stay off: the
    quiz pays a flat 10 per right answer, and a wrong pick costs no coins.
  * The rate prompt comes every 15 levels (not 10) so it does not nag
    during a 50-question region run. Rewarded videos are 30 s apart.
  * Any purchase also removes ads: a paying player should not see them.
  * The cloud-save sign-in stays off (no such service on this platform).
  * Store page and privacy addresses are settings here, not code; the
    server address is a placeholder since content ships with the game.
  * The palette is a light, friendly one: a sky blue primary, a warm amber
    secondary, green/red for right/wrong and a dark slate for text.

Run: python3 tools/build_settings.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "details", "settings")


def rgb(hex_code, a=1.0):
    h = hex_code.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    return {"r": round(r, 4), "g": round(g, 4), "b": round(b, 4), "a": a}


# ThemeColorEnum order: Primary, Secondary, DarkText, Neutral, LightText,
# Normal, Positive, Light, Negative, Decorative, LetterButtonText.
PALETTE = [
    ("Primary", "#1E6DD5"),          # sky blue: top bars, main buttons
    ("Secondary", "#AD5900"),        # amber: coins, highlights
    ("DarkText", "#2B3447"),         # slate: body text on light panels
    ("Neutral", "#A9B3C4"),          # grey-blue: disabled, inactive tabs
    ("LightText", "#FFFFFF"),        # text on coloured buttons
    ("Normal", "#2B6CB0"),           # answer and option buttons
    ("Positive", "#1E7D4F"),         # right answer, "yes"
    ("Light", "#F3F6FB"),            # panels and page background
    ("Negative", "#C73838"),         # wrong answer, "no"
    ("Decorative", "#7A52D6"),       # violet accents, stars frame
    ("LetterButtonText", "#2B3447"), # letters on the white letter tiles
]

# Per-question colours of the level screen: saturated enough for white text,
# all different hues so consecutive questions feel fresh.
LEVEL_COLORS = ["#1E6DD5", "#137A70", "#7A52D6", "#B15613", "#C2306F", "#2A7D3E"]

IN_APP_PRODUCTS = [
    ("geoquiz.coins.small", 500, "Handful of coins", "_ui/coins_small"),
    ("geoquiz.coins.medium", 1500, "Bag of coins", "_ui/coins_medium"),
    ("geoquiz.coins.large", 5000, "Chest of coins", "_ui/coins_large"),
]


def game_settings():
    s = {}
    for flag in ["isRaveloIapSettingOpened", "isAdsSettingOpened", "isRaveloAdsSettingOpened",
                 "isRaveloAdMobSettingOpened", "isGDPRSettingOpened", "isSharingOptionsOpened",
                 "isGeneralOpened", "isAdsIapOpened", "isUIOpened", "isColorsOpened"]:
        s[flag] = False
    s.update({
        "defaultWinReward": 10,
        "solveTaskCost": 100,
        "startCoins": 500,
        "fullLettersCount": 16,
        "isThirdRowRequired": False,
        "addSecondLineAfterXLetters": 12,
        "disableCharacters": False,
        "enableCategoryNameInHintpopup": True,
        "disableFireworks": False,
        "disablePictureMoveInWithHand": False,
        "simplifiedWinPopup": False,
        "withoutWinPopup": False,
        "enableSubcategories": False,
        "imageDescriptionButton": False,
        "debugButton": False,
        "aboutButton": True,
        "rightToLeftWords": False,
        "multipleCoinsAdReward": True,
        "coinsMultiplayer": 3,
        "gpAppUrl": "market://details?id=com.geoquiz.game",
        "iosAppUrl": "https://geoquiz.example.com/app",
        "enableEducation": True,
        "pixelateFirst": 15,
        "pixelateSecond": 20,
        "pixelateThird": 25,
        "finalImage": 50,
        "animationSpeed": 4.0,
        "pixelateCost": 20,
        "pen": "_ui/brush",
        "erasureCost": 5,
        "penFrequnecy": 0.15,
        "huskFrequnecy": 3,
        "gridSize": 5,
        "aimSpeed": 6.0,
        "disableAiming": False,
        "plankCost": 20,
        "firstBet": 50,
        "secondBet": 60,
        "thirdBet": 70,
        "fourthBet": 80,
        "useBets": False,
        "deductCoinsWhenWrong": False,
        "backgroundIfWithoutImage": "_ui/background",
        "enableLevelLocking": False,
        "unlockedAtStart": 4,
        "mustBeAvailableAtLeast": 2,
        "enableSubcategoryLocking": False,
        "unlockedSubCategoriesAtStart": 2,
        "subCategoriesMustBeAvailableAtLeast": 1,
        "isRatePopupNeeded": True,
        "afterEeachLevel": 15,
        "isMoreGamesEnabled": False,
        "moreGamesItems": [],
        "useSimpleMenu": False,
        "colors": [{"key": i, "color": rgb(h)} for i, (_, h) in enumerate(PALETTE)],
        "levelColors": [rgb(h) for h in LEVEL_COLORS],
        "raveloAds": True,
        "raveloIap": False,
        "adMob": True,
        "isBanner": True,
        "bannerOnTop": False,
        "bannerEachLevel": 3,
        "nonpersonalizedAds": False,
        "googlePlaySaves": False,
        "instaLoginGpGames": False,
        "suggestToLoginToGPGamesAfterLevel": 10,
        "GDPRconsent": True,
        "consentOnStart": True,
        "gdprButton": True,
        "policyLink": "https://geoquiz.example.com/privacy",
        "inAppProducts": [
            {"productId": pid, "coinsReward": coins, "buttonDescription": desc,
             "localPrice": "", "icon": icon}
            for pid, coins, desc, icon in IN_APP_PRODUCTS
        ],
        "disableAdsOnPurchase": True,
        "raveloAdsGooglePlay": "",
        "raveloAdsApple": "",
        "raveloAdsAndroidRewardedID": "Android_Rewarded",
        "raveloAdsAndroidInterstitialID": "Android_Interstitial",
        "raveloAdsAndroidBannerID": "Android_Banner",
        "raveloAdsIosRewardedID": "IOS_Rewarded",
        "raveloAdsIosInterstitialID": "IOS_Interstitial",
        "raveloAdsIosBannerID": "IOS_Banner",
        "coinsAdReward": 100,
        "showAdAfterLevel": 5,
        "delayBetweenAds": "00:00:30",
        "sharing": False,
        "useRewardSettingsFromConsole": False,
        # Test-mode unit identifiers; the ad component holds the real ones.
        "adMobAndroidRewardedID": "ca-app-pub-0000000000000000/0000000001",
        "adMobAndroidInterstitialID": "ca-app-pub-0000000000000000/0000000002",
        "adMobAndroidBannerID": "ca-app-pub-0000000000000000/0000000003",
        "adMobIosRewardedID": "ca-app-pub-0000000000000000/0000000004",
        "adMobIosInterstitialID": "ca-app-pub-0000000000000000/0000000005",
        "adMobIosBannerID": "ca-app-pub-0000000000000000/0000000006",
    })
    return s


# (display name, key, starting message, loading bar, file not found, unknown,
#  error title, reload, quit, [(loading, error) for settings, resources,
#  game_data, internet_connection, host_connection])
LANGUAGES = [
    ("English", "english", "Let's get started!", "Loading...",
     "One of the resources was not found.", "Something went wrong.",
     "Unable to continue", "Reload", "Quit", [
         ("Loading Settings...", "Something went wrong while loading game settings. Please try again later!"),
         ("Loading Resources...", "Something went wrong while loading resources. Please try again later!"),
         ("Loading Game Data...", "Something went wrong while loading game data. Please try again later!"),
         ("Establishing Internet Connection...", "Please check your internet connection and press Reload!"),
         ("Establishing Host Connection...", "Something went wrong while establishing connection with the game host. Please try again later!"),
     ]),
    ("Русский", "russian", "Поехали!", "Загрузка...",
     "Один из ресурсов не найден.", "Что-то пошло не так.",
     "Невозможно продолжить", "Перезагрузить", "Выйти", [
         ("Загрузка настроек...", "Не удалось загрузить настройки игры. Пожалуйста, попробуйте позже!"),
         ("Загрузка ресурсов...", "Не удалось загрузить ресурсы. Пожалуйста, попробуйте позже!"),
         ("Загрузка игровых данных...", "Не удалось загрузить игровые данные. Пожалуйста, попробуйте позже!"),
         ("Подключение к интернету...", "Проверьте подключение к интернету и нажмите «Перезагрузить»!"),
         ("Подключение к серверу...", "Не удалось подключиться к игровому серверу. Пожалуйста, попробуйте позже!"),
     ]),
    ("Español", "spanish", "¡Empecemos!", "Cargando...",
     "No se encontró uno de los recursos.", "Algo salió mal.",
     "No se puede continuar", "Recargar", "Salir", [
         ("Cargando ajustes...", "Algo salió mal al cargar los ajustes del juego. ¡Inténtalo de nuevo más tarde!"),
         ("Cargando recursos...", "Algo salió mal al cargar los recursos. ¡Inténtalo de nuevo más tarde!"),
         ("Cargando datos del juego...", "Algo salió mal al cargar los datos del juego. ¡Inténtalo de nuevo más tarde!"),
         ("Conectando a internet...", "¡Comprueba tu conexión a internet y pulsa Recargar!"),
         ("Conectando con el servidor...", "Algo salió mal al conectar con el servidor del juego. ¡Inténtalo de nuevo más tarde!"),
     ]),
    ("Deutsch", "german", "Los geht's!", "Wird geladen...",
     "Eine der Ressourcen wurde nicht gefunden.", "Etwas ist schiefgelaufen.",
     "Fortfahren nicht möglich", "Neu laden", "Beenden", [
         ("Einstellungen werden geladen...", "Beim Laden der Spieleinstellungen ist etwas schiefgelaufen. Bitte versuche es später noch einmal!"),
         ("Ressourcen werden geladen...", "Beim Laden der Ressourcen ist etwas schiefgelaufen. Bitte versuche es später noch einmal!"),
         ("Spieldaten werden geladen...", "Beim Laden der Spieldaten ist etwas schiefgelaufen. Bitte versuche es später noch einmal!"),
         ("Internetverbindung wird hergestellt...", "Bitte prüfe deine Internetverbindung und tippe auf Neu laden!"),
         ("Verbindung zum Server wird hergestellt...", "Die Verbindung zum Spielserver ist fehlgeschlagen. Bitte versuche es später noch einmal!"),
     ]),
    ("Français", "french", "C'est parti !", "Chargement...",
     "Une des ressources est introuvable.", "Un problème est survenu.",
     "Impossible de continuer", "Recharger", "Quitter", [
         ("Chargement des paramètres...", "Un problème est survenu lors du chargement des paramètres du jeu. Veuillez réessayer plus tard !"),
         ("Chargement des ressources...", "Un problème est survenu lors du chargement des ressources. Veuillez réessayer plus tard !"),
         ("Chargement des données du jeu...", "Un problème est survenu lors du chargement des données du jeu. Veuillez réessayer plus tard !"),
         ("Connexion à Internet...", "Vérifiez votre connexion Internet et appuyez sur Recharger !"),
         ("Connexion au serveur...", "Un problème est survenu lors de la connexion au serveur du jeu. Veuillez réessayer plus tard !"),
     ]),
    ("Português", "portuguese", "Vamos começar!", "Carregando...",
     "Um dos recursos não foi encontrado.", "Algo deu errado.",
     "Não é possível continuar", "Recarregar", "Sair", [
         ("Carregando configurações...", "Algo deu errado ao carregar as configurações do jogo. Tente novamente mais tarde!"),
         ("Carregando recursos...", "Algo deu errado ao carregar os recursos. Tente novamente mais tarde!"),
         ("Carregando dados do jogo...", "Algo deu errado ao carregar os dados do jogo. Tente novamente mais tarde!"),
         ("Conectando à internet...", "Verifique sua conexão com a internet e toque em Recarregar!"),
         ("Conectando ao servidor...", "Algo deu errado ao conectar ao servidor do jogo. Tente novamente mais tarde!"),
     ]),
]


def loading_settings():
    locs = []
    for (name, key, start, bar, notfound, unknown, title, reload_, quit_, steps) in LANGUAGES:
        assert len(steps) == 5
        locs.append({
            "name": name,
            "filename": key,
            "messages": {
                "defaultLoadingBarMessage": bar,
                "startingMessage": start,
                "fileNotFoundMessage": notfound,
                "unknownErrorMessage": unknown,
                "errorPopupTitle": title,
                "errorPopupReload": reload_,
                "errorPopupQuit": quit_,
                # Index equals the step type value.
                "localizedLoadingSteps": [
                    {"type": t, "loadingMessage": lm, "errorMessage": em}
                    for t, (lm, em) in enumerate(steps)
                ],
            },
        })
    return {
        "localizations": locs,
        "isContentStoredOnWebServer": False,
        "httpStorageUrl": "https://geoquiz.example.com",
        "checkInternetConnectionUrl": "https://example.com",
        "checkHostConnectionFile": "index.html",
        "remoteImagesExtension": "png",
    }


def write(name, obj):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write("\n")


if __name__ == "__main__":
    write("Game.json", game_settings())
    write("Loading.json", loading_settings())
