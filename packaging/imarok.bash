# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 the Imarok authors
# bash completion for imarok. Options come from the program's own help texts, so they stay in
# step with it; the values of the options that name files complete to the files they take.
_imarok() {
  local cur prev words cword split
  _init_completion -s || return

  local images='@(png|jpg|jpeg|heic|heif|avif|tif|tiff|webp|gif|bmp)' layers='@(json|zorv)'
  if ((cword == 1)); then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
    else
      COMPREPLY=($(compgen -W 'render watch presets script json convert help' -- "$cur"))
      _filedir '@(png|jpg|jpeg|heic|heif|avif|tif|tiff|webp|gif|bmp|zorv)'
    fi
    return
  fi

  local command=${words[1]}
  if [[ $prev == --encoding ]]; then
    COMPREPLY=($(compgen -W 'utf-8 gb18030' -- "$cur"))
    return
  fi
  if [[ $command == render || $command == watch ]]; then
    case $prev in
      --layers) _filedir "$layers"; return ;;
      --preset)
        # The presets' names, from the files in the folder where they are kept.
        local folder=${XDG_DATA_HOME:-$HOME/.local/share}/imarok/presets name
        local -a names=()
        for name in "$folder"/*.json; do
          [[ -f $name ]] || continue
          name=${name##*/}
          [[ $name == .* ]] || names+=("${name%.json}")
        done
        local IFS=$'\n'
        COMPREPLY=($(compgen -W '${names[*]}' -- "$cur"))
        return
        ;;
      --poll) return ;;
      --out) _filedir -d; return ;;
      -o) _filedir "$images"; return ;;
      --inputs-from) _filedir; return ;;
      --format) COMPREPLY=($(compgen -W 'png jpg webp tiff same' -- "$cur")); return ;;
      --progress) COMPREPLY=($(compgen -W 'json' -- "$cur")); return ;;
      --subsampling) COMPREPLY=($(compgen -W '444 422 420' -- "$cur")); return ;;
      --quality | -j | --suffix | --name | --shard | --seed) return ;;
    esac
    $split && return
  fi
  case $command in
    render | watch | presets | script | json | convert)
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '$(_parse_help "$1" "$command --help")' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
      elif [[ $command == render ]]; then
        _filedir "$images"
      elif [[ $command == watch ]]; then
        _filedir -d
      elif [[ $command == presets ]]; then
        return
      else
        _filedir "$layers"
      fi
      ;;
    *) _filedir '@(png|jpg|jpeg|heic|heif|avif|tif|tiff|webp|gif|bmp|zorv)' ;;
  esac
} && complete -F _imarok imarok
