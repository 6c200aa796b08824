import { Menu, Switch } from '@mantine/core';
import type { AiModel } from '../core/chatbots/chatbot';
import { TrainingPolicyBadge } from './TrainingPolicyBadge';
import {
  activeModels,
  addableModels,
  addModel,
  creditText,
  noModelsText,
  removeModel,
  type TuneForm,
} from './tuneForm';

interface ModelsCardProps {
  models: AiModel[];
  modelsLoading: boolean;
  form: TuneForm;
  onForm: (form: TuneForm) => void;
  noTrainingOnly: boolean;
  onNoTrainingOnly: (on: boolean) => void;
  onExplain: () => void;
}

/** Which models the bot may use, and its default. */
export function ModelsCard({
  models,
  modelsLoading,
  form,
  onForm,
  noTrainingOnly,
  onNoTrainingOnly,
  onExplain,
}: ModelsCardProps) {
  const known = new Map(activeModels(models).map((model) => [model.id, model]));
  const chips = form.modelIds.flatMap((id) => known.get(id) ?? []);
  const addable = addableModels(models, form, noTrainingOnly);
  const chosenDefault = form.defaultModelId ? known.get(form.defaultModelId) : undefined;
  const defaultText = (() => {
    if (chips.length === 0) {
      return modelsLoading || form.modelIds.length > 0 ? 'Loading models…' : 'Add a model first';
    }
    if (!chosenDefault) return 'Select a model';
    return `${chosenDefault.name}${chips.length === 1 ? ' (auto-selected)' : ''}`;
  })();

  return (
    <section className="pv-tb-card" aria-labelledby="pv-tb-models-title">
      <h2 id="pv-tb-models-title" className="pv-tb-card-title">
        Tune Bot
      </h2>
      <Switch
        className="pv-tb-switch"
        label="Only show models that don't train on my data"
        checked={noTrainingOnly}
        onChange={(event) => {
          onNoTrainingOnly(event.currentTarget.checked);
        }}
      />
      <div className="pv-tb-field">
        <span className="pv-tb-label" id="pv-tb-models-label">
          Select AI Model <span className="pv-tb-muted">(You can select multiple)</span>{' '}
          <span className="pv-tb-required">*</span>
        </span>
        <div className="pv-tb-chips" role="group" aria-labelledby="pv-tb-models-label">
          {chips.map((model) => (
            <span key={model.id} className="pv-tb-chip">
              <TrainingPolicyBadge policy={model.trainsOnUserData} onExplain={onExplain} />
              <span>{model.name}</span>
              {model.id === form.defaultModelId && <span className="pv-tb-tag">DEFAULT</span>}
              <button
                type="button"
                className="pv-tb-chip-remove"
                aria-label={`Remove ${model.name}`}
                onClick={() => {
                  onForm(removeModel(form, model.id));
                }}
              >
                ✕
              </button>
            </span>
          ))}
          <Menu closeOnItemClick={false} position="bottom-start" classNames={{ dropdown: 'pv-dropdown' }}>
            <Menu.Target>
              <button type="button" className="pv-tb-add-model">
                {chips.length === 0 ? 'Choose models…' : '+ Add model'}
              </button>
            </Menu.Target>
            <Menu.Dropdown>
              {addable.length === 0 ? (
                <div className="pv-tb-menu-note">{noModelsText(modelsLoading, models, noTrainingOnly)}</div>
              ) : (
                addable.map((model) => (
                  <Menu.Item
                    key={model.id}
                    onClick={() => {
                      onForm(addModel(form, model.id));
                    }}
                    rightSection={<TrainingPolicyBadge policy={model.trainsOnUserData} />}
                  >
                    <span>{model.name}</span>
                    {creditText(model) && <span className="pv-tb-muted"> {creditText(model)}</span>}
                  </Menu.Item>
                ))
              )}
            </Menu.Dropdown>
          </Menu>
        </div>
      </div>
      <div className="pv-tb-field">
        <span className="pv-tb-label" id="pv-tb-default-label">
          Default Model <span className="pv-tb-required">*</span>
        </span>
        <div className="pv-tb-default">
          {chosenDefault && <TrainingPolicyBadge policy={chosenDefault.trainsOnUserData} onExplain={onExplain} />}
          <Menu position="bottom-start" classNames={{ dropdown: 'pv-dropdown' }} disabled={chips.length < 2}>
            <Menu.Target>
              <button
                type="button"
                className="pv-tb-select"
                aria-labelledby="pv-tb-default-label pv-tb-default-value"
                disabled={chips.length === 0}
              >
                <span id="pv-tb-default-value">{defaultText}</span>
                {chips.length >= 2 && <span aria-hidden="true"> ▾</span>}
              </button>
            </Menu.Target>
            <Menu.Dropdown>
              {chips.map((model) => (
                <Menu.Item
                  key={model.id}
                  onClick={() => {
                    onForm({ ...form, defaultModelId: model.id });
                  }}
                  leftSection={<TrainingPolicyBadge policy={model.trainsOnUserData} />}
                  rightSection={model.id === form.defaultModelId ? '✓' : undefined}
                >
                  {model.name}
                </Menu.Item>
              ))}
            </Menu.Dropdown>
          </Menu>
        </div>
      </div>
    </section>
  );
}
