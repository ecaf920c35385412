"""Data folders the outside benches start the game with."""
import os
import subprocess


def returning_player(game, work):
    """A player past the first start's questions (privacy, ads, language), in English."""
    data = os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    prep = os.path.join(work, "prep.txt")
    with open(prep, "w") as f:
        f.write("set-pref lang_chosen int 1\nset-pref language string english\n"
                "set-pref confirmed int 1\nset-pref gdpr int 1\nquit\n")
    subprocess.run([game, "--headless", "--data-dir", data, "--script", prep], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy"))
    return data
