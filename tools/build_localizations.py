#!/usr/bin/env python3
"""Writes one content asset per language: assets/details/localizations/<key>.json.

Each asset holds the 35 quiz categories (7 regions x 5 modes), the interface
texts of the language and the filler letters of the Letters mode.

The level count of a category must equal the number of questions the game
generates for it, so it is taken from the country lists in assets/:
a region's categories have one level per country of assets/<region>_countries.json;
the "all" categories have one per country of the union of all regions
(repeats dropped). Re-run this tool whenever those lists change.

The levels are only placeholders for progress and counting; the real
questions come from the generated queue. Their wrong answers still mark the
answer kind: more than two entries for the multiple-choice modes, none for
Letters.

Run: python3 tools/build_localizations.py
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(ASSETS, "details", "localizations")

# Home-screen order of the regions, and the order questions' lists are merged in.
REGIONS = ["all", "europe", "asia", "africa", "na", "sa", "oceania"]
MERGE_ORDER = ["asia", "europe", "africa", "sa", "na", "oceania"]
MODES = ["Flag", "Capital", "Country", "Letters", "Map"]

# Letters answers are spelled in the game's language, so each language draws its
# filler tiles from its own alphabet, accented letters included: a lone "É" tile
# would otherwise give the answer away.
RANDOM_LETTERS = {
    "english": list("abcdefghijklmnopqrstuvwxyz"),
    "russian": list("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"),
    "spanish": list("abcdefghijklmnñopqrstuvwxyzáéíóúü"),
    "german": list("abcdefghijklmnopqrstuvwxyzäöüß"),
    "french": list("abcdefghijklmnopqrstuvwxyzàâçéèêëîïôûù"),
    "portuguese": list("abcdefghijklmnopqrstuvwxyzáâãàçéêíóôõú"),
}

# Key order is the numeric order of the text keys (value = position).
KEYS = [
    "play_button", "about_button", "quit_button", "back_button", "about_text", "locked_text",
    "reveal_one_letter", "remove_excess", "get_answer", "get_coins", "watch_a_video", "buy",
    "continue", "main_menu", "level_complete", "rate_text", "rate", "never", "later",
    "data_collection_consent", "personalized_ads", "ads_dialog", "yes", "no",
    "saved_progress_message", "wish_to_load", "gdpr_dialog", "gdpr_dialog_ads", "confirm",
    "learn_more", "remove_one_option", "remove_two_options", "chanse_to_mistake", "sharing_text",
    "sharing_title", "sharing_button", "bet", "education_hints", "education_clear",
    "education_erasure", "education_pixelate_button", "education_pixelate_image",
    "education_aim_button", "education_aim_image", "education_task_description", "education_bet",
    "more_games", "retry", "sharing_message", "settings", "googleplaygames", "privacy", "language",
    "sounds", "music", "privacy_policy", "ads_settings", "advertising", "my_data", "policy",
    "cloud_save", "no_thanks", "empty", "reload", "unable_to_continue", "buy_for", "get", "coins",
    "select_category", "suggest_gpgames", "education_chance_to_mistake", "bonus", "reveal",
    "remove", "solve", "main", "cat_name_all", "cat_name_europe",
]

TEXTS = {
    "english": {
        "play_button": "Play",
        "about_button": "About",
        "quit_button": "Quit",
        "back_button": "Back",
        "about_text": "Get ready to travel the world! Guess flags, countries and capitals of every continent. Get stuck? Use hints! Earn coins by answering right or watching short videos. Have fun!",
        "locked_text": "locked",
        "reveal_one_letter": "Reveal one letter",
        "remove_excess": "Remove excess",
        "get_answer": "Get the answer",
        "get_coins": "Get coins",
        "watch_a_video": "Watch a video",
        "buy": "Buy",
        "continue": "Continue",
        "main_menu": "Main menu",
        "level_complete": "Level complete!",
        "rate_text": "How do you like the game so far? Please give us feedback by rating the game in the store!",
        "rate": "Rate!",
        "never": "Never",
        "later": "Not now",
        "data_collection_consent": "Data collection consent",
        "personalized_ads": "Personalized advertisements",
        "ads_dialog": "Allow ad networks to use collected data and show personalized advertisements",
        "yes": "Yes",
        "no": "No",
        "saved_progress_message": "Looks like you have a better progress!",
        "wish_to_load": "Do you wish to load it?",
        "gdpr_dialog": "Hello there! Just to let you know, we use your gameplay and device data with your consent to improve our game!",
        "gdpr_dialog_ads": "Do you want us to present you relevant advertising that fits your interests?",
        "confirm": "Confirm",
        "learn_more": "Learn more",
        "remove_one_option": "Remove one option",
        "remove_two_options": "Remove two options",
        "chanse_to_mistake": "Second chance",
        "sharing_text": "Please help me to complete the level in the category «{{category}}»!",
        "sharing_title": "Ask a friend for help",
        "sharing_button": "Ask friends",
        "bet": "Bet",
        "education_hints": "Get stuck? Use hints!",
        "education_clear": "Press a letter to clear it. Swipe to clear the whole field.",
        "education_erasure": "Scrape the film to reveal the image!",
        "education_pixelate_button": "Press to make the image more clear!",
        "education_pixelate_image": "Look closely: the picture gets sharper with every step!",
        "education_aim_button": "Press to start aiming. Press a second time to shoot!",
        "education_aim_image": "Shoot the planks to see what is behind them!",
        "education_task_description": "Press to get useful info about the task!",
        "education_bet": "How difficult is this task? Make a bet! If you answer incorrectly, you lose the bet, otherwise it doubles",
        "more_games": "More games",
        "retry": "Retry",
        "sharing_message": "Can you guess this one? Help me out!",
        "settings": "Settings",
        "googleplaygames": "Game services",
        "privacy": "Privacy",
        "language": "Language",
        "sounds": "Sounds",
        "music": "Music",
        "privacy_policy": "Privacy policy",
        "ads_settings": "Ads settings",
        "advertising": "Advertising",
        "my_data": "My data",
        "policy": "Policy",
        "cloud_save": "Cloud save",
        "no_thanks": "No, thanks",
        "empty": "",
        "reload": "Reload",
        "unable_to_continue": "Unable to continue",
        "buy_for": "Buy for",
        "get": "Get",
        "coins": "coins",
        "select_category": "Select a category",
        "suggest_gpgames": "Do you want to sign in to the game service to keep your progress saved and in sync?",
        "education_chance_to_mistake": "You can answer incorrectly and the game will continue. If you answer correctly, you will get back the spent coins",
        "bonus": "bonus",
        "reveal": "Reveal",
        "remove": "Remove",
        "solve": "Solve",
        "main": "Main",
        "cat_name_all": "All",
        "cat_name_europe": "Europe",
    },
    "russian": {
        "play_button": "Играть",
        "about_button": "Об игре",
        "quit_button": "Выход",
        "back_button": "Назад",
        "about_text": "Отправляйтесь в путешествие по миру! Угадывайте флаги, страны и столицы всех континентов. Застряли? Используйте подсказки! Зарабатывайте монеты за верные ответы или просмотр коротких видео. Удачи!",
        "locked_text": "закрыто",
        "reveal_one_letter": "Открыть букву",
        "remove_excess": "Убрать лишнее",
        "get_answer": "Узнать ответ",
        "get_coins": "Получить монеты",
        "watch_a_video": "Смотреть видео",
        "buy": "Купить",
        "continue": "Продолжить",
        "main_menu": "Главное меню",
        "level_complete": "Уровень пройден!",
        "rate_text": "Как вам игра? Пожалуйста, поделитесь мнением и оцените игру в магазине!",
        "rate": "Оценить!",
        "never": "Никогда",
        "later": "Не сейчас",
        "data_collection_consent": "Согласие на сбор данных",
        "personalized_ads": "Персонализированная реклама",
        "ads_dialog": "Разрешить рекламным сетям использовать собранные данные и показывать персонализированную рекламу",
        "yes": "Да",
        "no": "Нет",
        "saved_progress_message": "Похоже, у вас есть прогресс получше!",
        "wish_to_load": "Загрузить его?",
        "gdpr_dialog": "Привет! С вашего согласия мы используем данные об игре и устройстве, чтобы делать игру лучше!",
        "gdpr_dialog_ads": "Показывать вам рекламу, которая соответствует вашим интересам?",
        "confirm": "Подтвердить",
        "learn_more": "Подробнее",
        "remove_one_option": "Убрать один вариант",
        "remove_two_options": "Убрать два варианта",
        "chanse_to_mistake": "Право на ошибку",
        "sharing_text": "Помогите мне пройти уровень в категории «{{category}}»!",
        "sharing_title": "Попросить друга о помощи",
        "sharing_button": "Спросить друзей",
        "bet": "Ставка",
        "education_hints": "Застряли? Используйте подсказки!",
        "education_clear": "Нажмите на букву, чтобы убрать её. Проведите пальцем, чтобы очистить поле.",
        "education_erasure": "Сотрите плёнку, чтобы увидеть картинку!",
        "education_pixelate_button": "Нажмите, чтобы сделать картинку чётче!",
        "education_pixelate_image": "Присмотритесь: с каждым шагом картинка становится чётче!",
        "education_aim_button": "Нажмите, чтобы прицелиться. Нажмите ещё раз, чтобы выстрелить!",
        "education_aim_image": "Стреляйте по доскам, чтобы увидеть, что за ними!",
        "education_task_description": "Нажмите, чтобы узнать полезное о задании!",
        "education_bet": "Насколько сложное задание? Сделайте ставку! Ошибётесь — потеряете ставку, ответите верно — она удвоится",
        "more_games": "Другие игры",
        "retry": "Повторить",
        "sharing_message": "Угадаешь? Помоги мне!",
        "settings": "Настройки",
        "googleplaygames": "Игровые сервисы",
        "privacy": "Конфиденциальность",
        "language": "Язык",
        "sounds": "Звуки",
        "music": "Музыка",
        "privacy_policy": "Политика конфиденциальности",
        "ads_settings": "Настройки рекламы",
        "advertising": "Реклама",
        "my_data": "Мои данные",
        "policy": "Политика",
        "cloud_save": "Облачное сохранение",
        "no_thanks": "Нет, спасибо",
        "empty": "",
        "reload": "Перезагрузить",
        "unable_to_continue": "Невозможно продолжить",
        "buy_for": "Купить за",
        "get": "Получить",
        "coins": "монет",
        "select_category": "Выберите категорию",
        "suggest_gpgames": "Войти в игровой сервис, чтобы прогресс сохранялся и синхронизировался?",
        "education_chance_to_mistake": "Можно ошибиться, и игра продолжится. Если ответите верно, потраченные монеты вернутся",
        "bonus": "бонус",
        "reveal": "Открыть",
        "remove": "Убрать",
        "solve": "Решить",
        "main": "Главная",
        "cat_name_all": "Все",
        "cat_name_europe": "Европа",
    },
    "spanish": {
        "play_button": "Jugar",
        "about_button": "Acerca de",
        "quit_button": "Salir",
        "back_button": "Atrás",
        "about_text": "¡Prepárate para viajar por el mundo! Adivina banderas, países y capitales de todos los continentes. ¿Te atascas? ¡Usa pistas! Gana monedas acertando o viendo vídeos cortos. ¡Diviértete!",
        "locked_text": "bloqueado",
        "reveal_one_letter": "Revelar una letra",
        "remove_excess": "Quitar sobrantes",
        "get_answer": "Ver la respuesta",
        "get_coins": "Conseguir monedas",
        "watch_a_video": "Ver un vídeo",
        "buy": "Comprar",
        "continue": "Continuar",
        "main_menu": "Menú principal",
        "level_complete": "¡Nivel completado!",
        "rate_text": "¿Qué te parece el juego? ¡Danos tu opinión valorándolo en la tienda!",
        "rate": "¡Valorar!",
        "never": "Nunca",
        "later": "Ahora no",
        "data_collection_consent": "Consentimiento de recogida de datos",
        "personalized_ads": "Anuncios personalizados",
        "ads_dialog": "Permitir que las redes publicitarias usen los datos recogidos y muestren anuncios personalizados",
        "yes": "Sí",
        "no": "No",
        "saved_progress_message": "¡Parece que tienes un progreso mejor!",
        "wish_to_load": "¿Quieres cargarlo?",
        "gdpr_dialog": "¡Hola! Te informamos de que, con tu consentimiento, usamos datos del juego y del dispositivo para mejorar el juego.",
        "gdpr_dialog_ads": "¿Quieres ver anuncios relevantes que se ajusten a tus intereses?",
        "confirm": "Confirmar",
        "learn_more": "Más información",
        "remove_one_option": "Quitar una opción",
        "remove_two_options": "Quitar dos opciones",
        "chanse_to_mistake": "Derecho a fallar",
        "sharing_text": "¡Ayúdame a completar el nivel de la categoría «{{category}}»!",
        "sharing_title": "Pide ayuda a un amigo",
        "sharing_button": "Preguntar a amigos",
        "bet": "Apuesta",
        "education_hints": "¿Te atascas? ¡Usa pistas!",
        "education_clear": "Pulsa una letra para borrarla. Desliza para borrar todo el campo.",
        "education_erasure": "¡Rasca la película para ver la imagen!",
        "education_pixelate_button": "¡Pulsa para que la imagen se vea más clara!",
        "education_pixelate_image": "Fíjate bien: ¡la imagen se aclara en cada paso!",
        "education_aim_button": "Pulsa para apuntar. ¡Pulsa otra vez para disparar!",
        "education_aim_image": "¡Dispara a las tablas para ver lo que hay detrás!",
        "education_task_description": "¡Pulsa para obtener información útil sobre la tarea!",
        "education_bet": "¿Qué tan difícil es esta tarea? ¡Haz una apuesta! Si fallas, pierdes la apuesta; si aciertas, se duplica",
        "more_games": "Más juegos",
        "retry": "Reintentar",
        "sharing_message": "¿Lo adivinas? ¡Ayúdame!",
        "settings": "Ajustes",
        "googleplaygames": "Servicios de juego",
        "privacy": "Privacidad",
        "language": "Idioma",
        "sounds": "Sonidos",
        "music": "Música",
        "privacy_policy": "Política de privacidad",
        "ads_settings": "Ajustes de anuncios",
        "advertising": "Publicidad",
        "my_data": "Mis datos",
        "policy": "Política",
        "cloud_save": "Guardado en la nube",
        "no_thanks": "No, gracias",
        "empty": "",
        "reload": "Recargar",
        "unable_to_continue": "No se puede continuar",
        "buy_for": "Comprar por",
        "get": "Obtener",
        "coins": "monedas",
        "select_category": "Elige una categoría",
        "suggest_gpgames": "¿Quieres iniciar sesión en el servicio de juegos para guardar y sincronizar tu progreso?",
        "education_chance_to_mistake": "Puedes fallar y el juego continuará. Si aciertas, recuperarás las monedas gastadas",
        "bonus": "bonificación",
        "reveal": "Revelar",
        "remove": "Quitar",
        "solve": "Resolver",
        "main": "Inicio",
        "cat_name_all": "Todo",
        "cat_name_europe": "Europa",
    },
    "german": {
        "play_button": "Spielen",
        "about_button": "Info",
        "quit_button": "Beenden",
        "back_button": "Zurück",
        "about_text": "Mach dich bereit für eine Reise um die Welt! Errate Flaggen, Länder und Hauptstädte aller Kontinente. Du kommst nicht weiter? Nutze Hinweise! Verdiene Münzen mit richtigen Antworten oder kurzen Videos. Viel Spaß!",
        "locked_text": "gesperrt",
        "reveal_one_letter": "Einen Buchstaben zeigen",
        "remove_excess": "Überflüssige entfernen",
        "get_answer": "Lösung zeigen",
        "get_coins": "Münzen holen",
        "watch_a_video": "Video ansehen",
        "buy": "Kaufen",
        "continue": "Weiter",
        "main_menu": "Hauptmenü",
        "level_complete": "Level geschafft!",
        "rate_text": "Wie gefällt dir das Spiel bisher? Gib uns bitte Feedback und bewerte das Spiel im Store!",
        "rate": "Bewerten!",
        "never": "Nie",
        "later": "Nicht jetzt",
        "data_collection_consent": "Einwilligung zur Datenerhebung",
        "personalized_ads": "Personalisierte Werbung",
        "ads_dialog": "Werbenetzwerken erlauben, erhobene Daten zu nutzen und personalisierte Werbung zu zeigen",
        "yes": "Ja",
        "no": "Nein",
        "saved_progress_message": "Du hast anscheinend einen besseren Spielstand!",
        "wish_to_load": "Möchtest du ihn laden?",
        "gdpr_dialog": "Hallo! Nur damit du es weißt: Mit deiner Einwilligung nutzen wir Spiel- und Gerätedaten, um unser Spiel zu verbessern!",
        "gdpr_dialog_ads": "Möchtest du Werbung sehen, die zu deinen Interessen passt?",
        "confirm": "Bestätigen",
        "learn_more": "Mehr erfahren",
        "remove_one_option": "Eine Antwort entfernen",
        "remove_two_options": "Zwei Antworten entfernen",
        "chanse_to_mistake": "Ein Fehler frei",
        "sharing_text": "Hilf mir bitte, das Level in der Kategorie «{{category}}» zu schaffen!",
        "sharing_title": "Frag einen Freund um Hilfe",
        "sharing_button": "Freunde fragen",
        "bet": "Wette",
        "education_hints": "Du kommst nicht weiter? Nutze Hinweise!",
        "education_clear": "Tippe auf einen Buchstaben, um ihn zu löschen. Wische, um das ganze Feld zu leeren.",
        "education_erasure": "Kratze die Folie ab, um das Bild zu sehen!",
        "education_pixelate_button": "Tippe, um das Bild deutlicher zu machen!",
        "education_pixelate_image": "Schau genau hin: Mit jedem Schritt wird das Bild schärfer!",
        "education_aim_button": "Tippe, um zu zielen. Tippe noch einmal, um zu schießen!",
        "education_aim_image": "Schieß auf die Bretter, um zu sehen, was dahinter ist!",
        "education_task_description": "Tippe für nützliche Infos zur Aufgabe!",
        "education_bet": "Wie schwer ist diese Aufgabe? Setz eine Wette! Bei einer falschen Antwort verlierst du den Einsatz, sonst verdoppelt er sich",
        "more_games": "Mehr Spiele",
        "retry": "Nochmal",
        "sharing_message": "Errätst du das? Hilf mir!",
        "settings": "Einstellungen",
        "googleplaygames": "Spieldienste",
        "privacy": "Datenschutz",
        "language": "Sprache",
        "sounds": "Töne",
        "music": "Musik",
        "privacy_policy": "Datenschutzerklärung",
        "ads_settings": "Werbeeinstellungen",
        "advertising": "Werbung",
        "my_data": "Meine Daten",
        "policy": "Richtlinie",
        "cloud_save": "Cloud-Speicherung",
        "no_thanks": "Nein, danke",
        "empty": "",
        "reload": "Neu laden",
        "unable_to_continue": "Fortfahren nicht möglich",
        "buy_for": "Kaufen für",
        "get": "Holen",
        "coins": "Münzen",
        "select_category": "Wähle eine Kategorie",
        "suggest_gpgames": "Möchtest du dich beim Spieldienst anmelden, damit dein Fortschritt gespeichert und abgeglichen wird?",
        "education_chance_to_mistake": "Du darfst dich einmal irren und das Spiel geht weiter. Antwortest du richtig, bekommst du die Münzen zurück",
        "bonus": "Bonus",
        "reveal": "Zeigen",
        "remove": "Entfernen",
        "solve": "Lösen",
        "main": "Start",
        "cat_name_all": "Alle",
        "cat_name_europe": "Europa",
    },
    "french": {
        "play_button": "Jouer",
        "about_button": "À propos",
        "quit_button": "Quitter",
        "back_button": "Retour",
        "about_text": "Prépare-toi à faire le tour du monde ! Devine les drapeaux, les pays et les capitales de tous les continents. Tu bloques ? Utilise des indices ! Gagne des pièces en répondant juste ou en regardant de courtes vidéos. Amuse-toi bien !",
        "locked_text": "verrouillé",
        "reveal_one_letter": "Révéler une lettre",
        "remove_excess": "Retirer le surplus",
        "get_answer": "Voir la réponse",
        "get_coins": "Obtenir des pièces",
        "watch_a_video": "Regarder une vidéo",
        "buy": "Acheter",
        "continue": "Continuer",
        "main_menu": "Menu principal",
        "level_complete": "Niveau terminé !",
        "rate_text": "Que penses-tu du jeu jusqu'ici ? Donne-nous ton avis en notant le jeu dans la boutique !",
        "rate": "Noter !",
        "never": "Jamais",
        "later": "Pas maintenant",
        "data_collection_consent": "Consentement à la collecte de données",
        "personalized_ads": "Publicités personnalisées",
        "ads_dialog": "Autoriser les régies publicitaires à utiliser les données collectées et à afficher des publicités personnalisées",
        "yes": "Oui",
        "no": "Non",
        "saved_progress_message": "On dirait que tu as une meilleure progression !",
        "wish_to_load": "Veux-tu la charger ?",
        "gdpr_dialog": "Bonjour ! Pour information, avec ton accord, nous utilisons les données de jeu et de l'appareil pour améliorer notre jeu !",
        "gdpr_dialog_ads": "Veux-tu voir des publicités adaptées à tes centres d'intérêt ?",
        "confirm": "Confirmer",
        "learn_more": "En savoir plus",
        "remove_one_option": "Retirer une réponse",
        "remove_two_options": "Retirer deux réponses",
        "chanse_to_mistake": "Droit à l'erreur",
        "sharing_text": "Aide-moi à terminer le niveau de la catégorie «{{category}}» !",
        "sharing_title": "Demander de l'aide à un ami",
        "sharing_button": "Demander à des amis",
        "bet": "Pari",
        "education_hints": "Tu bloques ? Utilise des indices !",
        "education_clear": "Appuie sur une lettre pour l'effacer. Balaie pour vider tout le champ.",
        "education_erasure": "Gratte le film pour révéler l'image !",
        "education_pixelate_button": "Appuie pour rendre l'image plus nette !",
        "education_pixelate_image": "Regarde bien : l'image devient plus nette à chaque étape !",
        "education_aim_button": "Appuie pour viser. Appuie une seconde fois pour tirer !",
        "education_aim_image": "Tire sur les planches pour voir ce qu'il y a derrière !",
        "education_task_description": "Appuie pour obtenir des infos utiles sur la question !",
        "education_bet": "Cette question est-elle difficile ? Fais un pari ! Si tu te trompes, tu perds la mise, sinon elle double",
        "more_games": "Plus de jeux",
        "retry": "Réessayer",
        "sharing_message": "Tu sais ce que c'est ? Aide-moi !",
        "settings": "Paramètres",
        "googleplaygames": "Services de jeux",
        "privacy": "Confidentialité",
        "language": "Langue",
        "sounds": "Sons",
        "music": "Musique",
        "privacy_policy": "Politique de confidentialité",
        "ads_settings": "Réglages des pubs",
        "advertising": "Publicité",
        "my_data": "Mes données",
        "policy": "Politique",
        "cloud_save": "Sauvegarde en ligne",
        "no_thanks": "Non, merci",
        "empty": "",
        "reload": "Recharger",
        "unable_to_continue": "Impossible de continuer",
        "buy_for": "Acheter pour",
        "get": "Obtenir",
        "coins": "pièces",
        "select_category": "Choisis une catégorie",
        "suggest_gpgames": "Veux-tu te connecter au service de jeux pour sauvegarder et synchroniser ta progression ?",
        "education_chance_to_mistake": "Tu peux te tromper et la partie continue. Si tu réponds juste, tu récupères les pièces dépensées",
        "bonus": "bonus",
        "reveal": "Révéler",
        "remove": "Retirer",
        "solve": "Résoudre",
        "main": "Accueil",
        "cat_name_all": "Tout",
        "cat_name_europe": "Europe",
    },
    "portuguese": {
        "play_button": "Jogar",
        "about_button": "Sobre",
        "quit_button": "Sair",
        "back_button": "Voltar",
        "about_text": "Prepare-se para viajar pelo mundo! Adivinhe bandeiras, países e capitais de todos os continentes. Empacou? Use dicas! Ganhe moedas acertando ou assistindo a vídeos curtos. Divirta-se!",
        "locked_text": "bloqueado",
        "reveal_one_letter": "Revelar uma letra",
        "remove_excess": "Remover excesso",
        "get_answer": "Ver a resposta",
        "get_coins": "Ganhar moedas",
        "watch_a_video": "Assistir a um vídeo",
        "buy": "Comprar",
        "continue": "Continuar",
        "main_menu": "Menu principal",
        "level_complete": "Nível concluído!",
        "rate_text": "O que está achando do jogo? Dê sua opinião avaliando o jogo na loja!",
        "rate": "Avaliar!",
        "never": "Nunca",
        "later": "Agora não",
        "data_collection_consent": "Consentimento de coleta de dados",
        "personalized_ads": "Anúncios personalizados",
        "ads_dialog": "Permitir que as redes de anúncios usem os dados coletados e mostrem anúncios personalizados",
        "yes": "Sim",
        "no": "Não",
        "saved_progress_message": "Parece que você tem um progresso melhor!",
        "wish_to_load": "Deseja carregá-lo?",
        "gdpr_dialog": "Olá! Só para avisar: com o seu consentimento, usamos dados do jogo e do aparelho para melhorar o nosso jogo!",
        "gdpr_dialog_ads": "Quer ver anúncios relevantes que combinem com seus interesses?",
        "confirm": "Confirmar",
        "learn_more": "Saiba mais",
        "remove_one_option": "Remover uma opção",
        "remove_two_options": "Remover duas opções",
        "chanse_to_mistake": "Direito a errar",
        "sharing_text": "Me ajude a concluir o nível da categoria «{{category}}»!",
        "sharing_title": "Peça ajuda a um amigo",
        "sharing_button": "Perguntar aos amigos",
        "bet": "Aposta",
        "education_hints": "Empacou? Use dicas!",
        "education_clear": "Toque numa letra para apagá-la. Deslize para limpar o campo inteiro.",
        "education_erasure": "Raspe a película para revelar a imagem!",
        "education_pixelate_button": "Toque para deixar a imagem mais nítida!",
        "education_pixelate_image": "Olhe com atenção: a imagem fica mais nítida a cada passo!",
        "education_aim_button": "Toque para mirar. Toque de novo para atirar!",
        "education_aim_image": "Atire nas tábuas para ver o que há atrás delas!",
        "education_task_description": "Toque para ver informações úteis sobre a tarefa!",
        "education_bet": "Quão difícil é esta tarefa? Faça uma aposta! Se errar, perde a aposta; se acertar, ela dobra",
        "more_games": "Mais jogos",
        "retry": "Tentar de novo",
        "sharing_message": "Consegue adivinhar? Me ajude!",
        "settings": "Configurações",
        "googleplaygames": "Serviços de jogos",
        "privacy": "Privacidade",
        "language": "Idioma",
        "sounds": "Sons",
        "music": "Música",
        "privacy_policy": "Política de privacidade",
        "ads_settings": "Config. de anúncios",
        "advertising": "Publicidade",
        "my_data": "Meus dados",
        "policy": "Política",
        "cloud_save": "Salvar na nuvem",
        "no_thanks": "Não, obrigado",
        "empty": "",
        "reload": "Recarregar",
        "unable_to_continue": "Não é possível continuar",
        "buy_for": "Comprar por",
        "get": "Obter",
        "coins": "moedas",
        "select_category": "Escolha uma categoria",
        "suggest_gpgames": "Quer entrar no serviço de jogos para salvar e sincronizar seu progresso?",
        "education_chance_to_mistake": "Você pode errar e o jogo continua. Se acertar, recebe de volta as moedas gastas",
        "bonus": "bônus",
        "reveal": "Revelar",
        "remove": "Remover",
        "solve": "Resolver",
        "main": "Início",
        "cat_name_all": "Tudo",
        "cat_name_europe": "Europa",
    },
}


def read_list(name):
    path = os.path.join(ASSETS, name + ".json")
    if not os.path.exists(path):
        sys.exit(f"missing {path}: the country lists must be imported first")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    if not isinstance(data, list) or not all(isinstance(x, str) for x in data):
        sys.exit(f"{path}: expected a JSON array of strings")
    return data


def read_similar():
    path = os.path.join(ASSETS, "countries4.json")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    return {e["name"]: list(e["similarCountries"]) for e in data.get("countries", [])}


def region_lists():
    """{region: (countries, capitals)}, "all" being the union without repeats."""
    out = {}
    for r in MERGE_ORDER:
        countries = read_list(r + "_countries")
        capitals = read_list(r + "_capitals")
        if len(countries) != len(capitals):
            sys.exit(f"{r}: {len(countries)} countries but {len(capitals)} capitals")
        out[r] = (countries, capitals)
    seen = {}
    for r in MERGE_ORDER:
        for c, cap in zip(*out[r]):
            seen.setdefault(c, cap)  # first region that lists a country gives its capital
    out["all"] = (list(seen.keys()), list(seen.values()))
    return out


def others(items, i, count):
    """`count` entries of `items` after position i (wrapping), never items[i] itself."""
    picked = []
    j = i
    while len(picked) < count and len(picked) < len(set(items)) - 1:
        j = (j + 1) % len(items)
        if items[j] != items[i] and items[j] not in picked:
            picked.append(items[j])
    return picked


# Letters questions cycle through the picture modes, so a clearer flag is worth
# coins there: plain (0), pixelated (1), behind planks (3), under a film (2).
LETTERS_MODES = [0, 1, 3, 2]


def make_levels(mode, countries, capitals, similar):
    levels = []
    for i, country in enumerate(countries):
        if mode == "Capital":
            right, wrong = capitals[i], others(capitals, i, 5)
        elif mode == "Country":
            right = country
            wrong = similar.get(country) or others(countries, i, 3)
        elif mode in ("Flag", "Map"):
            right, wrong = country, others(countries, i, 3)
        else:
            right, wrong = country, []
        if mode != "Letters" and len(wrong) <= 2:
            sys.exit(f"{country}: a {mode} level needs more than two wrong answers")
        levels.append({
            "index": i + 1,
            "gameType": LETTERS_MODES[i % len(LETTERS_MODES)] if mode == "Letters" else 0,
            "rightAnswer": right,
            "noImage": False,
            "cost": 0,
            "reward": 0,
            "imageText": "",
            "wrongAnswers": wrong,
            "imageDescription": "",
            "number": 0,
        })
    return levels


def categories(lists, similar):
    cats = []
    for r in REGIONS:
        countries, capitals = lists[r]
        for mode in MODES:
            key = f"{r}_{mode}"
            cats.append({
                "name": key,
                "folderName": key,
                # The menus translate "ui_" + this word; it stays the bare mode word.
                "localizedName": mode,
                "gameType": 0,
                "useMixedTypes": mode == "Letters",
                "sortingIndex": len(cats) + 1,
                "forceNoImage": False,
                "orderNumber": 0,
                "Levels": make_levels(mode, countries, capitals, similar),
            })
    return cats


def game_items(lang):
    texts = TEXTS[lang]
    missing = [k for k in KEYS if k not in texts]
    extra = [k for k in texts if k not in KEYS]
    if missing or extra:
        sys.exit(f"{lang}: missing {missing} unknown {extra}")
    return [{"key": i, "value": texts[k]} for i, k in enumerate(KEYS)]


def language_keys():
    with open(os.path.join(ASSETS, "details", "settings", "Loading.json"), encoding="utf-8") as f:
        return [loc["filename"] for loc in json.load(f)["localizations"]]


def main():
    lists = region_lists()
    similar = read_similar()
    cats = categories(lists, similar)
    os.makedirs(OUT, exist_ok=True)
    for lang in language_keys():
        if lang not in TEXTS:
            sys.exit(f"no interface texts for language {lang}")
        if lang not in RANDOM_LETTERS:
            sys.exit(f"no letters for language {lang}")
        data = {
            "tasksData": cats,
            "gameItems": game_items(lang),
            "subCategories": [],
            "randomLetters": RANDOM_LETTERS[lang],
        }
        with open(os.path.join(OUT, lang + ".json"), "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False, indent=1)
            f.write("\n")
    counts = ", ".join(f"{r} {len(lists[r][0])}" for r in REGIONS)
    print(f"wrote {len(language_keys())} content assets; levels per category: {counts}")


if __name__ == "__main__":
    main()
